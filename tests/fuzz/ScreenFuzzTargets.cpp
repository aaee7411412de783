// The table of the fuzz target's screens: every screen, tab layer and dialog
// of the core that reads a service answer, each built as a user reaches it.
// Append new rows at the end: a kept input names its target by its row.
#include "ScreenFuzzer.h"

#include "screens/content/StrategyDetailsScreen.h"
#include "screens/content/SubjectDetailsScreen.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/GameLayer.h"
#include "screens/home/HomePageLoginScreen.h"
#include "screens/home/LoginScreen.h"
#include "screens/home/StartScreen.h"
#include "screens/home/SubjectLayer.h"
#include "screens/launch/GameDetailsScreen.h"
#include "screens/store/StoreScreen.h"
#include "ui/MyLayer.h"
#include "ui/MySprite.h"

namespace screenfuzz {

namespace {

Deliver toScreen(Screen* screen)
{
    if (!screen)
        return nullptr;
    return [screen](const std::string& body, const std::string& tag) { screen->deliverAnswer(body, tag); };
}

Deliver toLayer(MyLayer* layer)
{
    if (!layer)
        return nullptr;
    return [layer](const std::string& body, const std::string& tag) { layer->call(body, tag); };
}

// A full screen opened by its id, after `prepare` has set what its opener
// would have (the game or topic it shows).
Target screen(const char* name, const char* group, SCREEN_ID id, std::vector<std::string> tags,
              std::function<void(int variant)> prepare = nullptr, std::function<void(ScreenFuzzer&)> then = nullptr,
              std::function<void(ScreenFuzzer&, const std::string&)> press = nullptr)
{
    return {name, group, std::move(tags),
            [id, prepare](ScreenFuzzer& fuzzer, int variant) {
                if (prepare)
                    prepare(variant);
                return toScreen(fuzzer.showScreen(id));
            },
            std::move(then), std::move(press)};
}

template <typename T>
Target tabLayer(const char* name, const char* tag)
{
    return {name, "home", {tag}, [](ScreenFuzzer& fuzzer, int) { return toLayer(fuzzer.showLayer<T>()); }, nullptr, nullptr};
}

// A login dialog laid over the home page, as a top-bar button or a feature
// that needs an account opens it.
template <typename T>
Target loginDialog(const char* name)
{
    return {name, "home", {"GetVerificationCode.ashx", "Login.ashx"},
            [](ScreenFuzzer& fuzzer, int) -> Deliver {
                HomePageScreen* home = fuzzer.showHome();
                stage::RefPtr<T> dialog = T::create();
                if (!home || !dialog)
                    return nullptr;
                home->addScreen(dialog.get());
                fuzzer.frames(2);
                return toScreen(dialog.get());
            },
            nullptr,
            [](ScreenFuzzer& fuzzer, const std::string& tag) {
                HomePageScreen* home = dynamic_cast<HomePageScreen*>(fuzzer.runningScreen());
                for (stage::Node* child : home ? home->getChildren() : std::vector<stage::Node*>()) {
                    auto* dialog = dynamic_cast<T*>(child);
                    if (!dialog)
                        continue;
                    dialog->getForm().getPhoneBox()->setText(ScreenFuzzer::kPhone);
                    dialog->getForm().getCodeBox()->setText(ScreenFuzzer::kSmsCode);
                    if (tag == "Login.ashx")
                        dialog->login();
                    else
                        dialog->sendCode();
                }
            }};
}

// The screens that read what an answer left in the run's state.
void openProfile(ScreenFuzzer& fuzzer) { fuzzer.showScreen(MY_INFORMATION_SCREEN); }
// The start hands over to the home page, which reads the configuration, and
// the notice the configuration brought is shown.
void openHomeAndNotice(ScreenFuzzer& fuzzer)
{
    fuzzer.runUntil([&fuzzer] { return dynamic_cast<HomePageScreen*>(fuzzer.runningScreen()) != nullptr; }, 3);
    fuzzer.showScreen(EXPLAIN_SCREEN);
}

// OK on "startGame" or on the favourite button.
void pressOnDetails(ScreenFuzzer& fuzzer, const std::string& tag)
{
    auto* details = dynamic_cast<GameDetailsScreen*>(fuzzer.runningScreen());
    if (!details)
        return;
    if (tag == "GetGameToken.ashx")
        details->startGame();
    else if (tag == "SetGameFavoriteStatus.ashx")
        details->collect();
}

// OK on the first product, which orders it; for the order's stage, the
// order's own answer comes first and the host pays it, so that the answer
// played is one to the store's poll of a payment under way.
void pressOnStore(ScreenFuzzer& fuzzer, const std::string& tag)
{
    auto* store = dynamic_cast<StoreScreen*>(fuzzer.runningScreen());
    if (!store || store->getProducts().empty())
        return;
    if (tag == "GetRechargeMoney.ashx" || tag == "GetOrderStage.ashx")
        store->buy(store->getProducts().front());
    if (tag == "GetOrderStage.ashx")
        fuzzer.frames(60);
}

void showGame(int variant)
{
    // The first game of the catalogue has everything; 1004 has no reviews.
    GameDetailsScreen::s_gameId = variant % 2 ? "1004" : "1001";
}

}  // namespace

const std::vector<Target>& ScreenFuzzer::targets()
{
    static const std::vector<Target> table = {
        {"start", "home", {"AutoLogin.ashx", "GetConfig.ashx"},
         [](ScreenFuzzer& fuzzer, int) {
             fuzzer.runStartScreen();
             fuzzer.frames(3);
             return toScreen(fuzzer.runningScreen());
         },
         openHomeAndNotice, nullptr},
        {"home", "home", {"GetMenuTab.ashx", "GetUserData.ashx"},
         [](ScreenFuzzer& fuzzer, int) { return toScreen(fuzzer.showHome()); }, openProfile, nullptr},
        tabLayer<ChoicenessLayer>("recommendations", "GetMenu.ashx"),
        tabLayer<GameLayer>("game list", "GetGameList.ashx"),
        tabLayer<SubjectLayer>("topics", "GetSubjectList.ashx"),
        loginDialog<LoginScreen>("login"),
        loginDialog<HomePageLoginScreen>("home page login"),
        screen("details", "launch", GAME_DETAILS_SCREEN,
               {"GetGameDetails.ashx", "GetGameToken.ashx", "GetUserData.ashx", "SetGameFavoriteStatus.ashx"},
               showGame, nullptr, pressOnDetails),
        screen("servers", "launch", GS_CHOICE_SCREEN, {"GetGPUList.ashx"}),
        screen("store", "store", STORE_SCREEN,
               {"GetShopList.ashx", "GetUserData.ashx", "GetRechargeMoney.ashx", "GetOrderStage.ashx"}, nullptr,
               nullptr, pressOnStore),
        screen("redeem", "store", CONVERSION_SCREEN, {"ReceiveCodeAward.ashx"}),
        screen("shop page", "store", TAO_BAO_SCREEN, {"GetTaoBaoData.ashx"}),
        screen("gamepad page", "store", BUY_GAME_PAD_SCREEN, {"GetMiscellaneous.ashx"}),
        screen("diamond records", "account", MY_DIAMOND_SCREEN, {"GetUserDiamondData.ashx"}),
        screen("membership records", "account", MY_INFORMATION_SCREEN, {"GetUserVipData.ashx"}),
        screen("nickname", "account", CHANGE_NICK_NAME_SCREEN, {"SaveNickName.ashx"}),
        screen("picture", "account", CHANGE_ICON_SCREEN, {"GetPrefIcon.ashx", "SaveUserIcon.ashx"}),
        screen("history", "content", HISTORY_SCREEN, {"GetMyGameHistory.ashx"}),
        screen("favourites", "content", COLLECT_SCREEN, {"GetGameFavoriteList.ashx"}),
        screen("topic", "content", SUBJECT_DETAILS_SCREEN, {"GetSubjectDetails.ashx"},
               [](int variant) { SubjectDetailsScreen::s_subjectId = 1 + variant % 6; }),
        screen("guides", "content", STRATEGY_DETAILS_SCREEN, {"GameStrategyList.ashx", "GetDataDetails.ashx"},
               [](int variant) {
                   StrategyDetailsScreen::s_gameId = variant % 2 ? "1004" : "1001";
                   StrategyDetailsScreen::s_strategyId = 1 + variant / 2 % 3;
               }),
        screen("search", "content", SEARCH_SCREEN, {"GetSearchList.ashx"}),
        screen("messages", "content", MESSAGE_SCREEN, {"GetUserMessage.ashx"}),
        screen("feedback", "content", FEED_BACK_SCREEN, {"GetMiscellaneous.ashx"}),
        // The pairing screen sends no request; the base handling of an
        // answer (a late one of the screen before) is all it has.
        screen("pairing", "content", VIRTUAL_GAME_PAD_SCREEN, {"GetConfig.ashx"}),
    };
    return table;
}

}  // namespace screenfuzz
