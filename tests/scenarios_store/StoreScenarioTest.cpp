// The store, the redeem screen and the shop pages as a user meets them with
// the remote: nimbarra-sim runs headless in fast mode under a script, and its
// trace (screens, dialogs, requests, host commands, toasts, focus, the texts
// a screen shows) tells what the user saw. Three runs serve all the checks:
// a tourist who logs in over the store, buys, redeems codes and visits the
// shop page, on the simulator's own service; a member whose payments fail,
// and a user whose payment never ends, each on a service started here.
#include "ScenarioService.h"
#include "SimRun.h"
#include "TraceReader.h"
#include "tour/KeyboardPath.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kPhone = "13800138000";
constexpr const char* kMemberPhone = "13700137000";
constexpr const char* kSmsCode = "123456";

const char* const kPleaseLogin = "请登录账号！";
const char* const kVipOnly = "该价格为会员专享价格，请先成为会员。";
const char* const kSucceeded = "消费成功！请尽情享受游戏吧。";
const char* const kFailed = "消费失败。";
const char* const kInProgress = "上一笔订单正在支付中，请稍候。";
const char* const kUnconfirmed = "暂未收到支付结果，付款成功后钻石或会员将自动到账。";
const char* const kPending = "正在等待支付结果…";

std::string digits(const std::string& text)
{
    std::string lines;
    for (char c : text)
        lines += std::string("key ") + c + "\n";
    return lines;
}

// The remote on the full-screen login dialog, focus on its phone field:
// number, get-code (right of the code field), code, confirm (below).
std::string logInOnDialog(const std::string& phone)
{
    return "key ok\nuntil dialog 12 5\nwait 0.5\n" + digits(phone) + "key ok\nwait 0.5\n" +
           "key down\nkey right\nkey ok\nwait 0.5\n" + "key left\nkey ok\nuntil dialog 12 5\nwait 0.5\n" +
           digits(kSmsCode) + "key ok\nwait 0.5\n" + "key down\nkey ok\n";
}

// From the home page at rest with the focus on tab 1's label: the top bar's
// store entry (message, icon, diamond, then the store).
const char* const kOpenStoreFromTopBar =
    "key up\nwait 0.3\nkey right\nkey right\nkey right\nwait 0.3\nkey ok\n"
    "until screen 20 5\nuntil idle 5\nwait 1\n";

// From the home page's tab 1 label to the personal centre (tab 0), down to
// its first row of entries (store, message, taoBao, myDiamond, changeIcon)
// at the store.
const char* const kToCentreStore = "key left\nwait 0.8\nuntil idle 5\nkey down\nkey down\nkey down\nwait 0.3\n";

bool contains(const std::vector<std::string>& texts, const std::string& wanted)
{
    for (const std::string& text : texts)
        if (text.find(wanted) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST(StoreScenario, ATouristLogsInOverTheStoreBuysRedeemsAndVisitsTheShopPage)
{
    SimRun run;
    const std::string openRedeem =
        "key ok\nuntil screen 26 5\nwait 0.5\n";
    const std::string typeCode = "key up\nkey ok\nuntil dialog 12 5\nwait 0.5\n";
    const std::string confirm = "key down\nkey ok\nwait 1\nuntil idle 5\n";
    const std::string script =
        std::string("until screen 1 30\n") + SimRun::kDismissTouristOffer + "wait 0.5\nuntil idle 5\n" +
        "step the store as a tourist\n" + kOpenStoreFromTopBar + "key ok\nuntil dialog 8 5\nwait 0.5\n" +
        "step a phone login over the store\n" + logInOnDialog(kPhone) + "wait 1\nuntil idle 5\ntexts\n" +
        "step members only\n" + "key down\nkey down\nkey down\nkey down\nkey down\nwait 1\nkey ok\nwait 1\n" +
        "step diamonds, then a membership\n" + "key ok\nwait 2\nuntil idle 5\n" +
        "key down\nkey down\nkey down\nwait 1\nkey ok\nwait 2\nuntil idle 5\n" +
        "step back home\n" + "key back\nuntil screen 1 5\nuntil dialog 14 15\nwait 0.5\nkey ok\nwait 1\nuntil idle 5\ntexts\n" +
        "step the personal centre\n" + "key left\nwait 0.8\nuntil idle 5\ntexts\n" +
        "step redeem codes\n" + "key down\nkey down\nkey down\nkey right\nkey right\nkey right\nkey down\nwait 0.3\n" +
        openRedeem + "key down\nkey ok\nwait 0.5\n" + typeCode + Tour::typeOnLetterKeyboard("abc") + confirm +
        typeCode + Tour::typeOnLetterKeyboard("summer2020", 3) + confirm + typeCode +
        Tour::typeOnLetterKeyboard("nimbarra2024", 10) + "key down\nkey ok\nuntil screen 1 5\nwait 1\nuntil idle 5\ntexts\n" +
        openRedeem + typeCode + Tour::typeOnLetterKeyboard("nimbarra2024") + confirm + "key back\nuntil screen 1 5\nwait 1\nuntil idle 5\n" +
        "step the shop page\n" + "key up\nkey left\nwait 0.3\nkey ok\nuntil screen 22 5\nwait 0.5\nuntil idle 5\n" +
        "screenshot shop-page.png\nkey back\nuntil screen 1 5\nwait 1\nuntil idle 5\n";
    ASSERT_EQ(run.runScript(script, {"--screenshot-dir", run.path("shots")}), 0) << run.out() << run.err();
    const TraceReader trace(run);

    // A tourist's press: the login dialog over the store, and no order.
    const int store = trace.screen(20);
    ASSERT_GE(store, 0);
    const int asked = trace.toast(kPleaseLogin, store);
    ASSERT_GT(asked, store);
    EXPECT_EQ(trace.dialog(8, true, asked), asked + 1);
    const int login = trace.request("Login.ashx", asked);
    ASSERT_GT(login, asked);
    EXPECT_EQ(trace.count("request", "tag", "GetRechargeMoney.ashx", 0, login), 0);

    // After the login the store stays, with the new account's values, and
    // shows every price.
    const int closed = trace.dialog(8, false, login);
    ASSERT_GT(closed, login);
    EXPECT_GT(trace.request("GetUserData.ashx", closed), closed);
    int shown = -1;
    const std::vector<std::string> prices = trace.texts(closed, &shown);
    EXPECT_EQ(trace.at(shown)["screen"], 20);
    for (const char* price : {"6", "30", "68", "15", "40", "50"})
        EXPECT_NE(std::find(prices.begin(), prices.end(), price), prices.end()) << price;

    // Members only, for a new account: the hint, the first product, no order.
    const int vip = trace.toast(kVipOnly, shown);
    ASSERT_GT(vip, shown);
    const int firstOrder = trace.request("GetRechargeMoney.ashx", vip);
    ASSERT_GT(firstOrder, vip);
    EXPECT_EQ(trace.count("screen", "ev", "screen", store + 1, firstOrder), 0) << "the store all along";
    // At rest before the press that ordered: where the store's focus began.
    const int opened = trace.find("focus", "screen", 20, store);
    const int pressed = trace.lastBefore("key", firstOrder);
    ASSERT_GE(opened, 0);
    ASSERT_GT(pressed, vip);
    EXPECT_EQ(SimRun::rectOf(trace.at(trace.lastBefore("focus", pressed, 20))), SimRun::rectOf(trace.at(opened)))
        << "the focus went back to the first product";

    // Two orders, each paid through the host, polled, reported once and followed
    // by the account values.
    int from = firstOrder;
    for (const char* product : {"D60", "VIP1M"}) {
        SCOPED_TRACE(product);
        const int order = trace.request("GetRechargeMoney.ashx", from);
        ASSERT_GE(order, 0);
        EXPECT_EQ(SimRun::queryValue(trace.at(order)["url"].asString(), "ProductId"), product);
        const int pay = trace.host("pay", order);
        ASSERT_GT(pay, order);
        Json::Value info;
        ASSERT_TRUE(Json::Reader().parse(trace.at(pay)["info"].asString(), info));
        const std::string code = info["orderId"].asString();
        const std::string notify = info["notifyUrl"].asString();
        // The notify key is a secret: the trace leaves it out. The code is
        // the order's time on the run's clock and its number.
        EXPECT_EQ(notify, "<service>/VO300_Api/Nimbarra/BuyBack.ashx?OrderCode=" + code + "&Notify=<hidden>");
        EXPECT_EQ(code.rfind("NB20260101", 0), 0u) << code;
        EXPECT_EQ(code.substr(code.size() - 6), std::string(product) == "D60" ? "000001" : "000002") << code;
        const bool diamonds = std::string(product) == "D60";
        EXPECT_EQ(trace.at(pay)["info"].asString(),
                  std::string("{\"currencyAmount\":") + (diamonds ? "6" : "15") + ",\"iapId\":\"" +
                      (diamonds ? "60\\u9897\\u94bb\\u77f3" : "\\u767d\\u94f6\\u4f1a\\u5458\\uff0830\\u5929\\uff09") +
                      "\",\"notifyUrl\":\"" + notify + "\",\"orderId\":\"" + code + "\",\"payWay\":\"2\",\"productId\":\"" +
                      product + "\",\"userId\":\"99999999111\",\"virtualCurrencyAmount\":" + (diamonds ? "60" : "30") +
                      "}\n");
        const int poll = trace.request("GetOrderStage.ashx", pay);
        ASSERT_GT(poll, pay);
        EXPECT_EQ(SimRun::queryValue(trace.at(poll)["url"].asString(), "OrderCode"), code);
        const int reported = trace.host("orderStatistics", poll);
        ASSERT_GT(reported, poll);
        EXPECT_EQ(trace.at(reported)["info"].asString(), code);
        EXPECT_EQ(trace.toast(kSucceeded, poll), reported + 1);
        EXPECT_GT(trace.request("GetUserData.ashx", reported), reported);
        from = reported;
    }
    EXPECT_EQ(trace.count("host", "order", "orderStatistics"), 2);
    EXPECT_EQ(trace.count("host", "order", "pay"), 2);

    // Back: the top bar shows the diamonds bought (300 given at the first
    // login, 60 bought), the personal centre the membership.
    const int home = trace.screen(1, from);
    ASSERT_GT(home, from);
    int where = -1;
    EXPECT_TRUE(contains(trace.texts(home, &where), "360"));
    EXPECT_EQ(trace.at(where)["screen"], 1);
    const std::vector<std::string> centre = trace.texts(where + 1, &where);
    EXPECT_TRUE(contains(centre, "到期")) << "the membership's end on the card";

    // Redeem codes typed on the letter keyboard: empty, unknown, expired,
    // redeemed (back home with the diamonds), and the same again.
    const int redeem = trace.screen(26, where);
    ASSERT_GT(redeem, where);
    const std::vector<std::pair<std::string, std::string>> said = {
        {"", "兑换码不能为空！"}, {"abc", "兑换码无效"}, {"summer2020", "兑换码已过期"}, {"nimbarra2024", "兑换成功！"}};
    from = redeem;
    for (const auto& [code, toast] : said) {
        SCOPED_TRACE(toast);
        const int told = trace.toast(toast, from);
        ASSERT_GT(told, from);
        if (!code.empty()) {
            const int sent = trace.request("ReceiveCodeAward.ashx", from);
            ASSERT_GT(sent, from);
            ASSERT_LT(sent, told);
            // The service's answer tells which code arrived; the code itself
            // stays out of the trace.
            EXPECT_EQ(trace.at(sent)["url"].asString().find(code), std::string::npos);
        }
        from = told;
    }
    EXPECT_NE(trace.find("focus", "flag", "r", redeem), -1) << "letters were typed on the letter keys";
    const int backHome = trace.screen(1, from);
    ASSERT_GT(backHome, from);
    EXPECT_TRUE(contains(trace.texts(backHome), "460"));
    const int again = trace.screen(26, backHome);
    ASSERT_GT(again, backHome);
    EXPECT_EQ(trace.focusFlagBefore(1, again), "conversion") << "back on the entry it was opened from";
    const int twice = trace.toast("您已兑换过该兑换码", again);
    ASSERT_GT(twice, again);
    EXPECT_EQ(trace.count("request", "tag", "ReceiveCodeAward.ashx", again), 1);

    // The shop page: its picture, and Back to its entry.
    const int shop = trace.screen(22, twice);
    ASSERT_GT(shop, twice);
    EXPECT_GT(trace.request("GetTaoBaoData.ashx", twice), twice);
    EXPECT_TRUE(SimRun::fileExists(run.path("shots/shop-page.png")));
    const int shopBack = trace.screen(1, shop);
    ASSERT_GT(shopBack, shop);
    EXPECT_EQ(trace.focusFlagBefore(1, trace.size()), "taoBao");
}

namespace {

// A run that starts logged in as `phone`, on a service started here, with
// the simulated host's payments ending as `payOutcome` says.
class AccountRun {
public:
    AccountRun(const std::string& phone, const std::string& payOutcome)
    {
        EXPECT_GT(service.start(), 0);
        EXPECT_TRUE(service.storeLoggedIn(run.path("data"), phone));
        run.writeFile("host.json", service.hostConfig("{\"payOutcome\": \"" + payOutcome + "\"}"));
    }
    int runScript(const std::string& script)
    {
        return run.runScript("until screen 1 10\nuntil idle 5\nwait 1\n" + script,
                             {"--host-config", run.path("host.json"), "--screenshot-dir", run.path("shots")});
    }

    ScenarioService service;
    SimRun run;
};

}  // namespace

TEST(StoreScenario, AMembersPaymentsFailFromAGameAndTheGamepadPageComesAndGoes)
{
    AccountRun account(kMemberPhone, "failed");
    const std::string script =
        "step a game's details\n"
        "key right\nwait 1\nkey right\nwait 2\nuntil idle 5\nkey down\nwait 0.5\nkey ok\nuntil screen 7 10\n"
        "until idle 5\nwait 1\n"
        "step the store from the game: the members-only product, twice\n"
        "key right\nwait 0.3\nkey ok\nuntil screen 20 5\nuntil idle 5\nwait 1\n"
        "key down\nkey down\nkey down\nkey down\nkey down\nwait 1\nkey ok\nwait 2\nuntil idle 5\n"
        "key ok\nwait 2\nuntil idle 5\n"
        "key back\nuntil screen 7 5\nuntil idle 5\nwait 1\n"
        "step the gamepad page\n"
        "key right\nwait 0.3\nkey ok\nuntil screen 5 5\nuntil idle 5\nwait 0.5\nscreenshot gamepad.png\n"
        "key back\nuntil screen 7 5\nuntil idle 5\nwait 1\n";
    ASSERT_EQ(account.runScript(script), 0) << account.run.out() << account.run.err();
    const TraceReader trace(account.run);

    const int details = trace.screen(7);
    const int store = trace.screen(20, details);
    ASSERT_GT(store, details);
    // A member may buy the members-only product; both payments fail, each
    // is told, nothing is granted, and the store takes the next order.
    EXPECT_EQ(trace.toast(kVipOnly), -1);
    int from = store;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const int order = trace.request("GetRechargeMoney.ashx", from);
        ASSERT_GT(order, from);
        EXPECT_EQ(SimRun::queryValue(trace.at(order)["url"].asString(), "ProductId"), "D1000V");
        const int pay = trace.host("pay", order);
        ASSERT_GT(pay, order);
        const int told = trace.toast(kFailed, pay);
        ASSERT_GT(told, pay);
        EXPECT_GT(trace.count("request", "tag", "GetOrderStage.ashx", pay, told), 0);
        from = told;
    }
    EXPECT_EQ(trace.count("request", "tag", "GetRechargeMoney.ashx"), 2);
    EXPECT_EQ(trace.count("host", "order", "orderStatistics"), 0);
    EXPECT_EQ(trace.toast(kSucceeded), -1);

    // Back to the game with the focus on the button that opened the store,
    // then the gamepad page with its picture, and back to its button.
    const int backToGame = trace.screen(7, from);
    ASSERT_GT(backToGame, from);
    const int page = trace.screen(5, backToGame);
    ASSERT_GT(page, backToGame);
    EXPECT_EQ(trace.focusFlagBefore(7, trace.find("key", "ev", "key", backToGame)), "buyDiamond")
        << "where the store was opened";
    const int asked = trace.request("GetMiscellaneous.ashx", backToGame);
    ASSERT_GT(asked, backToGame);
    EXPECT_EQ(SimRun::queryValue(trace.at(asked)["url"].asString(), "Type"), "1");
    const int pictureFocus = trace.lastBefore("focus", trace.screen(7, page), 5);
    ASSERT_GT(pictureFocus, page);
    EXPECT_EQ(SimRun::rectOf(trace.at(pictureFocus)), (std::vector<int>{360, 92, 1200, 700}))
        << "the picture, centred at (960, 442) in its 1200 x 700";
    EXPECT_TRUE(SimRun::fileExists(account.run.path("shots/gamepad.png")));
    EXPECT_EQ(trace.focusFlagBefore(7, trace.size()), "buyGamePad");
}

TEST(StoreScenario, APaymentThatNeverEndsShowsPendingRefusesASecondOrderAndIsGivenUpAfterAMinute)
{
    AccountRun account(kPhone, "never");
    const std::string script = std::string("step the store\n") + kOpenStoreFromTopBar +
                               "step a payment left open\n"
                               "key ok\nwait 3\ntexts\n"
                               "key down\nwait 0.5\nkey ok\nwait 1\n"
                               "wait 60\nuntil idle 5\ntexts\n"
                               "step the next order\n"
                               "key ok\nwait 2\nuntil idle 5\n";
    ASSERT_EQ(account.runScript(script), 0) << account.run.out() << account.run.err();
    const TraceReader trace(account.run);

    const int order = trace.request("GetRechargeMoney.ashx");
    ASSERT_GE(order, 0);
    const int pay = trace.host("pay", order);
    ASSERT_GT(pay, order);
    int pending = -1;
    EXPECT_TRUE(contains(trace.texts(pay, &pending), kPending)) << "the store shows the payment under way";

    // A second product while the first is being paid: refused, no order.
    const int refused = trace.toast(kInProgress, pending);
    ASSERT_GT(refused, pending);
    const int given = trace.toast(kUnconfirmed, refused);
    ASSERT_GT(given, refused);
    EXPECT_EQ(trace.count("request", "tag", "GetRechargeMoney.ashx", 0, given), 1);
    // A poll a second until the minute is up.
    EXPECT_EQ(trace.count("request", "tag", "GetOrderStage.ashx", pay, given), 59);
    EXPECT_NEAR(trace.at(given)["t"].asDouble() - trace.at(pay)["t"].asDouble(), 60000, 100);
    int after = -1;
    EXPECT_FALSE(contains(trace.texts(given, &after), kPending));

    // The gate is open again: the next order starts.
    const int next = trace.request("GetRechargeMoney.ashx", after);
    ASSERT_GT(next, after);
    EXPECT_EQ(trace.count("request", "tag", "GetOrderStage.ashx", given, next), 0) << "polling had stopped";
    EXPECT_EQ(SimRun::queryValue(trace.at(next)["url"].asString(), "ProductId"), "D300");
    EXPECT_GT(trace.host("pay", next), next);
    EXPECT_EQ(trace.count("host", "order", "orderStatistics"), 0);
}
