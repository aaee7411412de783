// The store as a user meets it: the product list, a tourist's press, a
// purchase paid through the simulated host, failed and unfinished payments,
// members-only prices, and answers the store cannot use.
#include "StoreFixture.h"

#include "app/Globe.h"
#include "net/NetHander.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/LoginScreen.h"
#include "screens/home/MyCenterLayer.h"
#include "screens/store/StoreScreen.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"

#include "FaultTable.h"
#include "Service.h"

#include "stage/Label.h"

#include <json/json.h>

#include <regex>

using namespace storetest;

namespace {

const char* const kSucceeded = "消费成功！请尽情享受游戏吧。";
const char* const kFailed = "消费失败。";
const char* const kVipOnly = "该价格为会员专享价格，请先成为会员。";
const char* const kInProgress = "上一笔订单正在支付中，请稍候。";
const char* const kUnreadable = "服务器返回异常，请稍后再试。";
const char* const kUnconfirmed = "暂未收到支付结果，付款成功后钻石或会员将自动到账。";

std::string productEntry(const std::string& id, int rmb, int height, const Json::Value& image)
{
    Json::Value entry(Json::objectValue);
    entry["Type"] = 1;
    entry["Name"] = id;
    entry["ProductId"] = id;
    entry["RMBNun"] = rmb;
    entry["PropNum"] = rmb * 10;
    entry["IsVipBuy"] = false;
    Json::Value picture = image;
    if (picture.isObject())
        picture["H"] = height;
    entry["Image"] = picture;
    Json::FastWriter writer;
    return writer.write(entry);
}

}  // namespace

class StoreScreenTest : public StoreTest {
protected:
    // The store with its own list request held back, so a test can give it
    // a list of its choosing.
    StoreScreen* openStoreWithoutList(HomePageScreen* home)
    {
        holdRequests("GetShopList.ashx");
        ScreenManager::switchToChildScreen(home, STORE_SCREEN);
        EXPECT_TRUE(runUntil([this] { return running<StoreScreen>() != nullptr; }));
        return running<StoreScreen>();
    }
    // A phone user's store with a payment of D60 handed to a host that never
    // completes it; null when the store did not open.
    StoreScreen* storeWithAnEndlessPayment()
    {
        configureHost(R"({"payOutcome": "never"})");
        StoreScreen* store = openStore(openHomeAs(kPhone));
        if (store)
            pressProduct(store, "D60");
        return store;
    }
    // A real product picture, for lists of the test's choosing.
    Json::Value productPicture()
    {
        Json::Value answer;
        Json::Value data;
        Json::Reader().parse(ask([](NetHander& n) { n.getShopList(); }, "GetShopList.ashx"), answer);
        Json::Reader().parse(answer["Data"].asString(), data);
        return data["ShopList"][0]["Image"];
    }
    // The order code of the last "pay" command.
    std::string lastOrderCode() const
    {
        std::vector<SimulatedHost::Command> pays = hostCommands("pay");
        if (pays.empty())
            return "";
        Json::Value info;
        Json::Reader().parse(pays.back().info, info);
        return info["orderId"].asString();
    }
};

TEST_F(StoreScreenTest, ProductsAreStackedByTheirPictureHeightsEachWithItsPrice)
{
    HomePageScreen* home = openHomeAs("");
    ASSERT_NE(home, nullptr);
    // Shown at heights of the test's choosing.
    const Json::Value picture = productPicture();
    ASSERT_TRUE(picture.isObject());
    StoreScreen* store = openStoreWithoutList(home);
    ASSERT_NE(store, nullptr);
    // An entry without a picture is left out: no item, no separator, no room.
    const std::string list = "{\"ShopList\":[" + productEntry("A", 6, 200, picture) + "," +
                             productEntry("X", 9, 100, Json::Value("no picture")) + "," +
                             productEntry("B", 30, 150, picture) + "," + productEntry("C", 68, 200, picture) + "]}";
    store->deliverAnswer(envelope(0, 0, "", list), "GetShopList.ashx");
    frames(1);

    const std::vector<MySprite*>& products = store->getProducts();
    ASSERT_EQ(products.size(), 3u);
    // Centred at x = 960, from y = -14 down, 4 units apart.
    const float centres[] = {-114, -293, -472};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(products[i]->getPositionX(), 960) << i;
        EXPECT_FLOAT_EQ(products[i]->getPositionY(), centres[i]) << i;
        EXPECT_EQ(products[i]->getCommonId(), int(i == 0 ? 0 : i + 1)) << "the index in the answer";
    }
    std::vector<float> separators;
    for (stage::Node* node : store->getProductList()->getInnerNode()->getChildren()) {
        if (!dynamic_cast<MySprite*>(node))
            separators.push_back(node->getPositionY());
    }
    EXPECT_EQ(separators, (std::vector<float>{-216, -370}));

    // "30" in size 85 with "元" in size 36 after it, shown while the picture
    // is still missing.
    stage::Label* price = StoreScreen::priceLabelOf(products[1]);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "30");
    EXPECT_FLOAT_EQ(price->getFontSize(), 85);
    EXPECT_TRUE(price->isVisible());
    ASSERT_EQ(price->getChildren().size(), 1u);
    auto* currency = dynamic_cast<stage::Label*>(price->getChildren()[0]);
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->getString(), "元");
    EXPECT_FLOAT_EQ(currency->getFontSize(), 36);
    EXPECT_FLOAT_EQ(currency->getPositionX(), price->getContentSize().width);
    // The first product takes the focus once its picture is there.
    ASSERT_TRUE(waitForPictures(store));
    EXPECT_EQ(store->getFocusButton(), products[0]);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(products[i]->getPositionY(), centres[i]) << "after the picture: " << i;
}

// The answer's first entry has no picture and makes no product: the first
// product shown is the first for the focus and for the members-only hint.
TEST_F(StoreScreenTest, TheFirstProductShownLeadsWhenTheFirstEntryMadeNone)
{
    HomePageScreen* home = openHomeAs(kPhone);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(HomePageScreen::s_userData.vipType, 0);
    const Json::Value picture = productPicture();
    ASSERT_TRUE(picture.isObject());
    StoreScreen* store = openStoreWithoutList(home);
    ASSERT_NE(store, nullptr);
    Json::Value membersOnly;
    Json::Reader().parse(productEntry("V", 98, 150, picture), membersOnly);
    membersOnly["IsVipBuy"] = true;
    const std::string list = "{\"ShopList\":[" + productEntry("X", 9, 100, Json::Value("no picture")) + "," +
                             productEntry("A", 6, 200, picture) + "," + Json::FastWriter().write(membersOnly) + "]}";
    store->deliverAnswer(envelope(0, 0, "", list), "GetShopList.ashx");
    ASSERT_TRUE(waitForPictures(store));
    ASSERT_EQ(store->getProducts().size(), 2u);
    MySprite* first = store->getProducts()[0];
    EXPECT_EQ(store->getFocusButton(), first);

    pressProduct(store, "V");
    EXPECT_EQ(toastCount(kVipOnly), 1);
    EXPECT_EQ(store->getFocusButton(), first) << "back to the first product";
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 0);
}

TEST_F(StoreScreenTest, AnEmptyListHasNoProductAndNoFocus)
{
    HomePageScreen* home = openHomeAs("");
    ASSERT_NE(home, nullptr);
    StoreScreen* store = openStoreWithoutList(home);
    ASSERT_NE(store, nullptr);
    store->deliverAnswer(envelope(0, 0, "", "{\"ShopList\":[]}"), "GetShopList.ashx");
    frames(2);
    EXPECT_TRUE(store->getProducts().empty());
    EXPECT_EQ(store->getFocusButton(), nullptr);
    EXPECT_EQ(dialogOver(store, ERROR_HINT_SCREEN), nullptr);
}

TEST_F(StoreScreenTest, AListThatCannotBeReadIsAFailedRequest)
{
    HomePageScreen* home = openHomeAs("");
    ASSERT_NE(home, nullptr);
    StoreScreen* store = openStoreWithoutList(home);
    ASSERT_NE(store, nullptr);
    store->deliverAnswer("<html>busy</html>", "GetShopList.ashx");
    frames(1);
    EXPECT_NE(dialogOver(store, ERROR_HINT_SCREEN), nullptr) << "the network-error dialog with its reload";
}

TEST_F(StoreScreenTest, EveryPriceStaysVisibleWhenThePicturesArriveAfterTheList)
{
    HomePageScreen* home = openHomeAs("");
    StoreScreen* store = openStore(home, false);
    ASSERT_NE(store, nullptr);
    // The cache is empty: the list is built before any picture has come.
    size_t waiting = 0;
    for (MySprite* item : store->getProducts()) {
        waiting += !item->getIsImageReady();
        ASSERT_NE(StoreScreen::priceLabelOf(item), nullptr);
        EXPECT_TRUE(StoreScreen::priceLabelOf(item)->isVisible()) << item->getProductId();
    }
    EXPECT_GT(waiting, 0u);
    ASSERT_TRUE(runUntil([store] {
        for (MySprite* item : store->getProducts())
            if (!item->getIsImageReady())
                return false;
        return true;
    }));
    for (MySprite* item : store->getProducts())
        EXPECT_TRUE(StoreScreen::priceLabelOf(item)->isVisible()) << item->getProductId();
    // The list is longer than the screen: it scrolls to its last product.
    EXPECT_GT(store->getProductList()->getInnerSize().height, store->getProductList()->getContentSize().height);
}

TEST_F(StoreScreenTest, ATouristLogsInOverTheStoreAndThenBuysThere)
{
    HomePageScreen* home = openHomeAs("");
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    pressProduct(store, "D60");
    EXPECT_EQ(toastCount("请登录账号！"), 1);
    auto* login = dynamic_cast<LoginScreen*>(dialogOver(store, LOGIN_SCREEN));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 0);

    login->getForm().getPhoneBox()->setText(kPhone);
    login->sendCode();
    frames(2);
    login->getForm().getCodeBox()->setText(kSmsCode);
    login->login();
    ASSERT_TRUE(runUntil([&] { return dialogOver(store, LOGIN_SCREEN) == nullptr; }));
    frames(2);
    // Still the same store, now with the phone account and its values.
    EXPECT_EQ(running<StoreScreen>(), store);
    EXPECT_EQ(NetHander::userId, kPhone);
    EXPECT_EQ(requestCount("GetUserData.ashx"), 2) << "the home page's, then the store's after the login";
    EXPECT_EQ(HomePageScreen::s_userData.userId, kPhone);

    pressProduct(store, "D60");
    ASSERT_TRUE(runUntil([this] { return toastCount(kSucceeded) == 1; }, 5));
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 1);
}

TEST_F(StoreScreenTest, APurchaseIsPaidReportedOnceAndTheNewBalanceShownAfterBack)
{
    HomePageScreen* home = openHomeAs(kPhone);
    ASSERT_NE(home, nullptr);
    const int before = HomePageScreen::s_userData.diamond;
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    pressProduct(store, "D300");
    ASSERT_EQ(hostCommands("pay").size(), 1u);
    EXPECT_TRUE(store->getPendingNode()->isVisible()) << "the payment shows as pending";
    ASSERT_TRUE(runUntil([this] { return toastCount(kSucceeded) == 1; }, 5));
    frames(2);

    // The payment as the host receives it.
    const std::string code = lastOrderCode();
    ASSERT_FALSE(code.empty());
    Json::Value info;
    ASSERT_TRUE(Json::Reader().parse(hostCommands("pay")[0].info, info));
    const std::string notify = info["notifyUrl"].asString();
    EXPECT_TRUE(std::regex_match(notify, std::regex(std::regex_replace(service().origin(), std::regex("\\."), "\\.") +
                                                    "/VO300_Api/Nimbarra/BuyBack\\.ashx\\?OrderCode=" + code +
                                                    "&Notify=[0-9a-f]+")))
        << notify;
    EXPECT_EQ(hostCommands("pay")[0].info,
              "{\"currencyAmount\":30,\"iapId\":\"300\\u9897\\u94bb\\u77f3\",\"notifyUrl\":\"" + notify +
                  "\",\"orderId\":\"" + code +
                  "\",\"payWay\":\"2\",\"productId\":\"D300\",\"userId\":\"99999999111\",\"virtualCurrencyAmount\":300}"
                  "\n");

    // Polled with its code, reported once, then the account read again.
    const std::vector<std::string> polls = sentUrls("GetOrderStage.ashx");
    ASSERT_FALSE(polls.empty());
    for (const std::string& url : polls)
        EXPECT_EQ(queryValue(url, "OrderCode"), code);
    ASSERT_EQ(hostCommands("orderStatistics").size(), 1u);
    EXPECT_EQ(hostCommands("orderStatistics")[0].info, code);
    EXPECT_EQ(HomePageScreen::s_userData.diamond, before + 300);
    EXPECT_FALSE(store->getPendingNode()->isVisible());
    EXPECT_TRUE(store->isOrderGateOpen());

    // A second "paid" answer settles nothing again.
    store->deliverAnswer(envelope(0, 0, "0"), "GetOrderStage.ashx");
    frames(1);
    EXPECT_EQ(hostCommands("orderStatistics").size(), 1u);
    EXPECT_EQ(toastCount(kSucceeded), 1);

    HomePageScreen* back = backToHome();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDiamondLabel()->getString(), std::to_string(before + 300));
}

TEST_F(StoreScreenTest, AMembershipBoughtShowsOnThePersonalCentreAfterBack)
{
    HomePageScreen* home = openHomeAs(kPhone);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(HomePageScreen::s_userData.vipType, 0);
    // The store opened from the personal centre comes back to it.
    focusTab(home, 0);
    auto* centre = dynamic_cast<MyCenterLayer*>(home->getCurrentLayer());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getVipTimeLabel()->getString(), "");
    pressCentreEntry(home, "store");
    ASSERT_TRUE(runUntil([this] { return running<StoreScreen>() && !running<StoreScreen>()->getProducts().empty(); }));
    StoreScreen* store = running<StoreScreen>();
    ASSERT_TRUE(waitForPictures(store));
    pressProduct(store, "VIP1M");
    ASSERT_TRUE(runUntil([this] { return toastCount(kSucceeded) == 1; }, 5));
    frames(2);
    EXPECT_EQ(HomePageScreen::s_userData.vipType, 1);

    HomePageScreen* back = backToHome();
    ASSERT_NE(back, nullptr);
    centre = dynamic_cast<MyCenterLayer*>(back->getCurrentLayer());
    ASSERT_NE(centre, nullptr) << "back on the personal centre";
    EXPECT_FALSE(centre->getVipTimeLabel()->getString().empty());
    EXPECT_EQ(focused()->getFlag(), "store");
}

TEST_F(StoreScreenTest, AFailedPaymentIsToldGrantsNothingAndTheNextOrderMayStart)
{
    configureHost(R"({"payOutcome": "failed"})");
    HomePageScreen* home = openHomeAs(kPhone);
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    const int before = accountAtService(kPhone)["Diamond"].asInt();
    pressProduct(store, "D60");
    ASSERT_TRUE(runUntil([this] { return toastCount(kFailed) == 1; }, 5));
    frames(2);
    EXPECT_TRUE(hostCommands("orderStatistics").empty());
    EXPECT_EQ(toastCount(kSucceeded), 0);
    EXPECT_EQ(accountAtService(kPhone)["Diamond"].asInt(), before);
    EXPECT_FALSE(store->getPendingNode()->isVisible());

    pressProduct(store, "D300");
    frames(2);
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 2);
    EXPECT_EQ(hostCommands("pay").size(), 2u);
}

TEST_F(StoreScreenTest, APaymentThatNeverEndsShowsAsPendingAndIsGivenUpAfterAMinute)
{
    StoreScreen* store = storeWithAnEndlessPayment();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(hostCommands("pay").size(), 1u);
    advance(10);
    EXPECT_TRUE(store->getPendingNode()->isVisible());
    EXPECT_EQ(toastCount(kUnconfirmed), 0);

    // One order at a time: a second product is refused while the first is paid.
    pressProduct(store, "D300");
    EXPECT_EQ(toastCount(kInProgress), 1);
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 1);
    EXPECT_EQ(hostCommands("pay").size(), 1u);

    ASSERT_TRUE(runUntil([this] { return toastCount(kUnconfirmed) == 1; }, 60));
    EXPECT_FALSE(store->getPendingNode()->isVisible());
    EXPECT_TRUE(hostCommands("orderStatistics").empty());
    // A poll a second for a minute, the last second only waited.
    EXPECT_EQ(requestCount("GetOrderStage.ashx"), 59);
    advance(3);
    EXPECT_EQ(requestCount("GetOrderStage.ashx"), 59) << "polling has stopped";

    pressProduct(store, "D300");
    frames(2);
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 2);
}

TEST_F(StoreScreenTest, LeavingWhileAPaymentIsPendingSaysTheOutcomeIsNotKnownYet)
{
    StoreScreen* store = storeWithAnEndlessPayment();
    ASSERT_NE(store, nullptr);
    advance(3);
    ASSERT_TRUE(store->getOrderWatch().isWaiting());
    ASSERT_NE(backToHome(), nullptr);
    EXPECT_EQ(toastCount(kUnconfirmed), 1);

    // Leaving after the outcome says nothing more.
    configureHost(R"({"payOutcome": "paid"})");
    store = openStore(running<HomePageScreen>());
    ASSERT_NE(store, nullptr);
    pressProduct(store, "D60");
    ASSERT_TRUE(runUntil([this] { return toastCount(kSucceeded) == 1; }, 5));
    ASSERT_NE(backToHome(), nullptr);
    EXPECT_EQ(toastCount(kUnconfirmed), 1);
}

TEST_F(StoreScreenTest, MembersOnlyPricesAreForMembers)
{
    HomePageScreen* home = openHomeAs(kPhone);
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    MySprite* membersOnly = nullptr;
    for (MySprite* item : store->getProducts())
        if (item->getIsVipBuy())
            membersOnly = item;
    ASSERT_NE(membersOnly, nullptr);
    ASSERT_NE(membersOnly, store->getProducts()[0]);

    pressProduct(store, membersOnly->getProductId());
    EXPECT_EQ(toastCount(kVipOnly), 1);
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 0);
    EXPECT_EQ(store->getFocusButton(), store->getProducts()[0]) << "back to the first product";
    EXPECT_TRUE(store->isOrderGateOpen());
    // The gate stayed open: another product may be bought at once.
    pressProduct(store, "D60");
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 1);
}

TEST_F(StoreScreenTest, AMemberBuysTheMembersOnlyProduct)
{
    HomePageScreen* home = openHomeAs(kMemberPhone);
    ASSERT_NE(HomePageScreen::s_userData.vipType, 0);
    const int before = HomePageScreen::s_userData.diamond;
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    pressProduct(store, "D1000V");
    EXPECT_EQ(toastCount(kVipOnly), 0);
    ASSERT_TRUE(runUntil([this] { return toastCount(kSucceeded) == 1; }, 5));
    frames(2);
    EXPECT_EQ(HomePageScreen::s_userData.diamond, before + 1000);
}

struct OrderAnswerCase {
    const char* name;
    nimbarra::service::Fault fault;
    bool refusedByService;  // the service itself refuses the order
    bool errorDialog;
    const char* toast;
};

void PrintTo(const OrderAnswerCase& c, std::ostream* os) { *os << c.name; }

class StoreOrderAnswers : public StoreTest, public ::testing::WithParamInterface<OrderAnswerCase> {};

TEST_P(StoreOrderAnswers, EveryAnswerReopensTheOrderGate)
{
    const OrderAnswerCase& c = GetParam();
    HomePageScreen* home = openHomeAs(kPhone);
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    nimbarra::service::Fault fault = c.fault;
    fault.remaining = 1;
    if (!c.refusedByService)
        service().setFault("GetRechargeMoney.ashx", fault);
    // The service refuses members-only prices to a non-member, even when the
    // store believes otherwise.
    if (c.refusedByService)
        HomePageScreen::s_userData.vipType = 1;
    pressProduct(store, c.refusedByService ? "D1000V" : "D60");
    frames(3);
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 1);
    EXPECT_TRUE(store->isOrderGateOpen());
    EXPECT_TRUE(hostCommands("pay").empty());
    EXPECT_EQ(dialogOver(store, ERROR_HINT_SCREEN) != nullptr, c.errorDialog);
    if (c.toast) {
        EXPECT_EQ(toastCount(c.toast), 1);
    }
    if (!c.errorDialog) {
        HomePageScreen::s_userData.vipType = 0;
        pressProduct(store, "D60");
        frames(2);
        EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 2) << "the store takes the next order";
    }
}

namespace {

nimbarra::service::Fault garbage()
{
    nimbarra::service::Fault fault;
    fault.garbage = true;
    return fault;
}

nimbarra::service::Fault cut()
{
    nimbarra::service::Fault fault;
    fault.cut = true;
    return fault;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Answers, StoreOrderAnswers,
    ::testing::Values(OrderAnswerCase{"Refused", {}, true, false, kVipOnly},
                      OrderAnswerCase{"Unreadable", garbage(), false, false, kUnreadable},
                      OrderAnswerCase{"Failed", cut(), false, true, nullptr}),
    [](const ::testing::TestParamInfo<OrderAnswerCase>& info) { return std::string(info.param.name); });

// Polls lost on the way while the user pays: the store asks again and
// still tells the outcome, without a network-error dialog whose reload
// would forget the order.
TEST_F(StoreScreenTest, LostPollsAreAskedAgainAndThePaymentIsStillSettledOnce)
{
    HomePageScreen* home = openHomeAs(kPhone);
    const int before = HomePageScreen::s_userData.diamond;
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    nimbarra::service::Fault fault = cut();
    fault.remaining = 2;
    service().setFault("GetOrderStage.ashx", fault);
    pressProduct(store, "D300");
    ASSERT_TRUE(runUntil([this] { return toastCount(kSucceeded) == 1; }, 10));
    frames(2);
    EXPECT_EQ(dialogOver(store, ERROR_HINT_SCREEN), nullptr);
    EXPECT_EQ(running<StoreScreen>(), store);
    EXPECT_EQ(requestCount("GetOrderStage.ashx"), 3);
    EXPECT_EQ(hostCommands("orderStatistics").size(), 1u);
    EXPECT_EQ(HomePageScreen::s_userData.diamond, before + 300);
    EXPECT_FALSE(store->getPendingNode()->isVisible());
}

TEST_F(StoreScreenTest, AnOrderAnswerWithoutAnOrderIsToldAndStartsNoPayment)
{
    HomePageScreen* home = openHomeAs(kPhone);
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    // The order requests are held back and answered in their place.
    holdRequests("GetRechargeMoney.ashx");
    for (const char* description : {"not json", "{\"BuyBackUrl\":\"http://x/\"}"}) {
        pressProduct(store, "D60");
        ASSERT_FALSE(store->isOrderGateOpen());
        store->deliverAnswer(envelope(0, 0, description), "GetRechargeMoney.ashx");
        frames(1);
        EXPECT_TRUE(store->isOrderGateOpen());
    }
    EXPECT_EQ(requestCount("GetRechargeMoney.ashx"), 2);
    EXPECT_EQ(toastCount(kUnreadable), 2);
    EXPECT_TRUE(hostCommands("pay").empty());
    EXPECT_FALSE(store->getPendingNode()->isVisible());
}

TEST_F(StoreScreenTest, AnOrderAnswerNobodyAskedForIsIgnored)
{
    HomePageScreen* home = openHomeAs(kPhone);
    StoreScreen* store = openStore(home);
    ASSERT_NE(store, nullptr);
    store->deliverAnswer(envelope(0, 0, "{\"OrderCode\":\"NB1\",\"BuyBackUrl\":\"http://x/\"}"),
                         "GetRechargeMoney.ashx");
    frames(1);
    EXPECT_TRUE(hostCommands("pay").empty());
    EXPECT_FALSE(store->getOrderWatch().isWaiting());
}

TEST_F(StoreScreenTest, ARefusedPollIsToldOnceAndEndsThePolling)
{
    StoreScreen* store = storeWithAnEndlessPayment();
    ASSERT_NE(store, nullptr);
    advance(1.5);
    ASSERT_EQ(requestCount("GetOrderStage.ashx"), 1);
    // The next poll is held back and refused in its place.
    holdRequests("GetOrderStage.ashx");
    advance(1);
    ASSERT_EQ(requestCount("GetOrderStage.ashx"), 2);
    store->deliverAnswer(envelope(0, 1, "订单不存在"), "GetOrderStage.ashx");
    frames(1);
    EXPECT_EQ(toastCount("订单不存在"), 1);
    EXPECT_FALSE(store->getPendingNode()->isVisible());
    // The real answer to the held poll comes late: nobody waits for it.
    releaseHeldRequests();
    advance(5);
    EXPECT_EQ(requestCount("GetOrderStage.ashx"), 2);
    EXPECT_EQ(toastCount("订单不存在"), 1);
    EXPECT_TRUE(hostCommands("orderStatistics").empty());
}
