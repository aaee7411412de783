// Buying: GetRechargeMoney.ashx opens an order with a notify address on this
// service, calling that address pays it, and GetOrderStage.ashx reports it.
#include "ServiceFixture.h"

using namespace servicetest;

// One purchase runs through these helpers in order: order() opens it, orderOf() unpacks the reply,
// getUrl() on its BuyBackUrl settles it, and stage() and user() read the outcome. A refusal comes
// back as a reply with a non-zero code, so each test decides whether that is what it wants.
class ServiceOrders : public ServiceFixture {
protected:
    Reply order(const std::string& productId, const std::string& userId = kPhone)
    {
        return call("GetRechargeMoney.ashx", {{"BossId", "vo300"}, {"ProductId", productId}, {"UserId", userId}});
    }
    Reply stage(const std::string& orderCode, const std::string& userId = kPhone)
    {
        return call("GetOrderStage.ashx", {{"BossId", "vo300"}, {"OrderCode", orderCode}, {"UserId", userId}});
    }
    // The order object travels in "Description".
    static Json::Value orderOf(const Reply& reply) { return parseJson(reply.description()); }
    Json::Value user(const std::string& userId = kPhone) { return callSimple("GetUserData.ashx", userId).data(); }
};

TEST_F(ServiceOrders, OrderPaidThroughItsNotifyAddressReportsStageZero)
{
    loginWithPhone();
    // Read after the login, so the login gift is already in the balance and only the purchase can
    // account for the 300 added below.
    const int before = user()["Diamond"].asInt();
    Reply created = order("D300");
    ASSERT_EQ(created.result(), 0) << created.body;
    ASSERT_EQ(created.code(), 0) << created.body;
    const Json::Value value = orderOf(created);
    const std::string code = value["OrderCode"].asString();
    const std::string buyBack = value["BuyBackUrl"].asString();
    ASSERT_FALSE(code.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test. getUrl()
    // expects the same prefix, because it connects to this service alone.
    EXPECT_EQ(buyBack.rfind(m_service->origin(), 0), 0u) << buyBack;

    // Open until the provider calls back.
    EXPECT_NE(stage(code).description(), "0");
    // "0" reports a paid order and "1" a failed one. An open order must show neither, and the test
    // leaves its actual value free.
    EXPECT_NE(stage(code).description(), "1");
    Reply paid = getUrl(buyBack);
    EXPECT_EQ(paid.status, 200) << paid.body;
    EXPECT_EQ(stage(code).description(), "0");
    EXPECT_EQ(user()["Diamond"].asInt(), before + 300);

    // A repeated notification grants nothing more.
    getUrl(buyBack);
    EXPECT_EQ(user()["Diamond"].asInt(), before + 300);

    // Login, order and payment share one virtual day, so a single month heading must hold both
    // records.
    Json::Value months = callSimple("GetUserDiamondData.ashx", kPhone).data()["MonthList"];
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0]["MonthTime"].asString(), "2024年07月");
    const Json::Value records = months[0]["DiamondList"];
    ASSERT_EQ(records.size(), 2u);  // the purchase, newest first, then the login gift
    EXPECT_EQ(records[0]["ShowType"].asInt(), 1);
    EXPECT_EQ(records[0]["OrderCode"].asString(), code);
    EXPECT_EQ(records[0]["DiamondNum"].asInt(), 300);
    EXPECT_FALSE(records[0]["OrderCodeCreateTime"].asString().empty());
    EXPECT_EQ(records[1]["ShowType"].asInt(), 2);
}

TEST_F(ServiceOrders, ANotifyAddressCannotBeGuessedFromTheOrderCode)
{
    loginWithPhone();
    const Json::Value value = orderOf(order("D60"));
    const std::string code = value["OrderCode"].asString();
    // Three calls that lack the right Notify value: a real order code without one, the same code
    // with a made-up one, and an order code this test never received, with an empty one.
    const std::string forged[] = {
        m_service->baseUrl() + "BuyBack.ashx?OrderCode=" + code,
        m_service->baseUrl() + "BuyBack.ashx?OrderCode=" + code + "&Notify=" + std::string(32, '0'),
        m_service->baseUrl() + "BuyBack.ashx?OrderCode=NB0&Notify=",
    };
    for (const std::string& url : forged) {
        Reply reply = getUrl(url);
        EXPECT_NE(reply.result(), 0) << url;
    }
    // The refusals above are only answers; this shows that none of those calls settled the real
    // order on the way.
    EXPECT_NE(stage(code).description(), "0");
}

TEST_F(ServiceOrders, FailedPaymentReportsStageOne)
{
    loginWithPhone();
    const Json::Value value = orderOf(order("D60"));
    // Taken once the order is open, so the comparison at the end covers exactly the two
    // notifications.
    const int before = user()["Diamond"].asInt();
    // The notify address already has a query string, so the outcome is appended with "&". Called
    // without PayResult, the same address reports a successful payment.
    getUrl(value["BuyBackUrl"].asString() + "&PayResult=1");
    EXPECT_EQ(stage(value["OrderCode"].asString()).description(), "1");
    // A failed order cannot be paid later by the same address.
    getUrl(value["BuyBackUrl"].asString());
    EXPECT_EQ(stage(value["OrderCode"].asString()).description(), "1");
    EXPECT_EQ(user()["Diamond"].asInt(), before);
}

// The code is the order's time (China time) and its number among the
// service's orders: unique, and the same on the same clock in every run.
TEST_F(ServiceOrders, OrderCodesAreTheirTimeAndTheirNumber)
{
    loginWithPhone();
    // The fixture's clock starts at 1719800000, which is 02:13:20 UTC and 10:13:20 in China,
    // giving NB + 20240701101320 + 000001. The next order falls in the same second and differs
    // only in its number.
    EXPECT_EQ(orderOf(order("D60"))["OrderCode"].asString(), "NB20240701101320000001");
    EXPECT_EQ(orderOf(order("D300"))["OrderCode"].asString(), "NB20240701101320000002");
    loginWithPhone("13900139000", "99999999222");
    advanceClock(61);
    // 61 seconds later is 10:14:21. The number goes on to 3 although this is another account's
    // first order, so the count must not restart per user or per second.
    EXPECT_EQ(orderOf(order("D60", "13900139000"))["OrderCode"].asString(), "NB20240701101421000003");
}

TEST_F(ServiceOrders, OrdersAreRefusedToTouristsAndForUnknownProducts)
{
    touristLogin();
    Reply tourist = order("D60", kDevice);
    // Result 0 with a non-zero Code: the request itself was accepted and the purchase refused.
    // Checking only Result would miss the refusal.
    EXPECT_EQ(tourist.result(), 0);
    EXPECT_NE(tourist.code(), 0);
    loginWithPhone();
    Reply unknown = order("NOPE");
    EXPECT_NE(unknown.code(), 0);
    // A refusal may carry plain text in Description, which parseJson() turns into null, or an
    // object without an order code. Either shows that no order was opened.
    EXPECT_TRUE(orderOf(unknown).isNull() || orderOf(unknown)["OrderCode"].isNull());
}

TEST_F(ServiceOrders, AnotherUsersOrderIsNotReported)
{
    loginWithPhone();
    const std::string code = orderOf(order("D60"))["OrderCode"].asString();
    loginWithPhone("13900139000", "99999999222");
    // The order code is genuine, and the asking account is properly logged in; only the owner
    // differs.
    Reply reply = stage(code, "13900139000");
    EXPECT_NE(reply.code(), 0);
    EXPECT_NE(reply.description(), "2");
}

TEST_F(ServiceOrders, MembershipUnlocksTheMembersOnlyPrice)
{
    loginWithPhone();
    // Asked before the membership is bought, so that the same product can be seen refused,
    // accepted and refused again as the membership comes and goes.
    Reply refused = order("D1000V");
    EXPECT_NE(refused.code(), 0);
    EXPECT_EQ(refused.description(), "该价格为会员专享价格，请先成为会员。");

    const Json::Value membership = orderOf(order("VIP1M"));
    getUrl(membership["BuyBackUrl"].asString());
    Json::Value data = user();
    EXPECT_EQ(data["VipType"].asInt(), 1);
    // Thirty days counted from 2024-07-01 end on 2024-07-31.
    EXPECT_EQ(data["UserVipTime"].asString(), "2024-07-31到期");

    Json::Value months = callSimple("GetUserVipData.ashx", kPhone).data()["MonthList"];
    ASSERT_EQ(months.size(), 1u);
    const Json::Value record = months[0]["VipList"][0];
    EXPECT_EQ(record["OrderCode"].asString(), membership["OrderCode"].asString());
    EXPECT_EQ(record["VipBuyType"].asString(), "白银会员");
    EXPECT_FALSE(record["VipCreateTime"].asString().empty());
    EXPECT_FALSE(record["VipEndTime"].asString().empty());

    // Opening the order is enough to show that the price is available; it is never paid.
    EXPECT_EQ(order("D1000V").code(), 0);

    // A membership ends: after 30 days the members' price is closed again.
    advanceClock(31 * 86400);
    // The clock now stands at 1 August, past the end date. Nothing else was called in between, so
    // the expiry has to follow from the time alone.
    EXPECT_EQ(user()["VipType"].asInt(), 0);
    EXPECT_NE(order("D1000V").code(), 0);
}

TEST_F(ServiceOrders, PaymentLeavesAMessage)
{
    loginWithPhone();
    getUrl(orderOf(order("D60"))["BuyBackUrl"].asString());
    // The tabs must be asked for before the messages, because fetching the message list marks them
    // read and clears IsNeedRead.
    Json::Value tabs = callSimple("GetMenuTab.ashx", kPhone).data();
    EXPECT_TRUE(tabs["IsNeedRead"].asBool());
    Json::Value messages = call("GetUserMessage.ashx", {{"BossId", "vo300"}, {"Type", "2"}, {"UserId", kPhone},
                                                         {"Version", "3.0"}})
                               .data()["MessageList"];
    bool found = false;
    for (const Json::Value& message : messages)
        found = found || message["Text"].asString().find("60颗钻石") != std::string::npos;
    EXPECT_TRUE(found);
    // Read once, the home page stops announcing it.
    EXPECT_FALSE(callSimple("GetMenuTab.ashx", kPhone).data()["IsNeedRead"].asBool());
}

TEST_F(ServiceOrders, RecordsAreGroupedOncePerMonthByTheTimeTheyShow)
{
    // A purchase is shown at the time its order was opened but written when it
    // is paid, so a grant can be written between the two: July's login gift,
    // an order opened in July, August's redeemed code, then the payment.
    loginWithPhone();
    // Both orders are opened on 1 July and stay unpaid while the clock moves 40 days, to 10
    // August.
    const Json::Value diamonds = orderOf(order("D60"));
    const Json::Value membership = orderOf(order("VIP1M"));
    advanceClock(40 * 86400);
    const Json::Value laterMembership = orderOf(order("VIP1M"));
    ASSERT_EQ(call("ReceiveCodeAward.ashx",
                   {{"BossId", "vo300"}, {"UserId", kPhone}, {"VerifyCode", "NIMBARRA2024"}, {"Version", "3.0"}})
                  .code(),
              0);
    // The August membership is paid before the July one, so the order of writing is the reverse of
    // the order of the times shown.
    getUrl(laterMembership["BuyBackUrl"].asString());
    getUrl(diamonds["BuyBackUrl"].asString());
    getUrl(membership["BuyBackUrl"].asString());

    // What one record endpoint must return: months[i] is the heading of group i and sizes[i] the
    // number of its records.
    struct Expected {
        const char* endpoint;
        const char* list;
        std::vector<std::string> months;
        std::vector<size_t> sizes;
    };
    // August's diamonds are the redeemed code alone, and July's are the login gift and the D60
    // purchase. Each month has one membership.
    const Expected cases[] = {
        {"GetUserDiamondData.ashx", "DiamondList", {"2024年08月", "2024年07月"}, {1, 2}},
        {"GetUserVipData.ashx", "VipList", {"2024年08月", "2024年07月"}, {1, 1}},
    };
    for (const Expected& expected : cases) {
        const Json::Value months = callSimple(expected.endpoint, kPhone).data()["MonthList"];
        std::vector<std::string> names;
        std::vector<size_t> sizes;
        for (const Json::Value& month : months) {
            names.push_back(month["MonthTime"].asString());
            sizes.push_back(month[expected.list].size());
        }
        // Whole lists are compared, so a repeated heading fails too. Diamonds are written as July,
        // August, July; starting a new group at each change of month in that sequence would list
        // July twice.
        EXPECT_EQ(names, expected.months) << expected.endpoint;
        EXPECT_EQ(sizes, expected.sizes) << expected.endpoint;
    }
    // Within a month, newest first: the purchase before the login gift.
    const Json::Value july = callSimple("GetUserDiamondData.ashx", kPhone).data()["MonthList"][1]["DiamondList"];
    EXPECT_EQ(july[0]["OrderCode"].asString(), diamonds["OrderCode"].asString());
    EXPECT_EQ(july[1]["ShowType"].asInt(), 2);
}
