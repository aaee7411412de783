// The game-details screen against the service: what it shows (and the
// long-name rule), the favourite round trip, the checks before a start, and
// a real start through the token to the host commands and back.
#include "LoginFixture.h"

#include "FaultTable.h"

#include "app/Globe.h"
#include "net/NetHander.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"

#include "stage/Label.h"
#include "stage/NineSliceSprite.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

using logintest::LoginTest;
using stage::KeyCode;

namespace {

class HomeProbe : public Screen {
public:
    HomeProbe() : Screen(HOME_PAGE_SCREEN) {}
};

Json::Value parse(const std::string& text)
{
    Json::Value value;
    Json::Reader reader;
    if (!reader.parse(text, value))
        return Json::Value(Json::nullValue);
    return value;
}

class DetailsTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        ScreenManager::setScreenFactory(HOME_PAGE_SCREEN, [] { return new HomeProbe(); });
        HomePageScreen::s_userData = HomePageScreen::UserData();
    }
    void TearDown() override
    {
        ScreenManager::clearScreenFactories();
        GameDetailsScreen::s_gameId.clear();
        GameDetailsScreen::s_cloudGameId.clear();
        LoginTest::TearDown();
    }

    // The screen of one game, once its details are there.
    GameDetailsScreen* openGame(const std::string& gameId)
    {
        GameDetailsScreen::s_gameId = gameId;
        GameDetailsScreen* screen = show(stage::make<GameDetailsScreen>());
        settle();
        return screen;
    }

    // A phone account with the balance the service gave it.
    void phoneUser()
    {
        loginWithPhone(kPhone);
        HomePageScreen::s_userData.userId = kPhone;
        HomePageScreen::s_userData.diamond = 300;
    }

    MySprite* item(Screen* screen, const std::string& flag, int commonId = -1)
    {
        for (MyButton* button : screen->getCanTouchPoints()) {
            if (button->getFlag() == flag && (commonId < 0 || button->getCommonId() == commonId))
                return button->asMySprite();
        }
        return nullptr;
    }

    // OK on the item, as the remote gives it.
    void pressItem(Screen* screen, const std::string& flag)
    {
        MySprite* sprite = item(screen, flag);
        ASSERT_NE(sprite, nullptr) << flag;
        ASSERT_TRUE(screen->changeFocus(sprite)) << flag;
        frames(1);
        pressKey(KeyCode::Enter);
    }

    static std::string collectPicture(GameDetailsScreen* screen)
    {
        stage::Texture* shown = screen->getCollectButton()->getTexture();
        if (shown == stage::TextureCache::getInstance().addImage("GameDetailsScreen/a007_btn_04_r.png"))
            return "collected";
        if (shown == stage::TextureCache::getInstance().addImage("GameDetailsScreen/a007_btn_04.png"))
            return "plain";
        return "other";
    }
};

TEST_F(DetailsTest, LaysOutTheButtonsWithTheFocusOnStart)
{
    GameDetailsScreen* screen = openGame("1002");
    struct Expected {
        const char* flag;
        int commonId;
        float x;
    };
    for (const Expected& e : {Expected{"startGame", -1, 398}, Expected{"buyDiamond", -1, 751},
                              Expected{"buyGamePad", -1, 970}, Expected{"collect", -1, 1162},
                              Expected{"strategy", 1, 1328}, Expected{"strategy", 2, 1494},
                              Expected{"strategy", 3, 1660}}) {
        MySprite* button = item(screen, e.flag, e.commonId);
        ASSERT_NE(button, nullptr) << e.flag << " " << e.commonId;
        EXPECT_EQ(button->getPosition(), stage::Vec2(e.x, 181)) << e.flag;
        EXPECT_EQ(button->getTempZOrder(), 5) << e.flag;
    }
    ASSERT_NE(screen->getFocusButton(), nullptr);
    EXPECT_EQ(screen->getFocusButton()->getFlag(), "startGame");
    EXPECT_EQ(screen->getTitleNameLabel()->getString(), "游戏详情");
    EXPECT_NE(screen->getBackSprite(), nullptr);
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_EQ(screen->getSpinner()->getPosition(), stage::Vec2(960, 200));
    EXPECT_EQ(screen->getSpinner()->getLocalZOrder(), 150);
}

struct NameCase {
    const char* name;
    const char* gameId;
    const char* shown;
    float fontSize;
    stage::Size box;
    stage::Vec2 position;
};

class NameRule : public DetailsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameRule, LongNamesTakeTwoSmallerLinesAndAreCut)
{
    const NameCase& c = GetParam();
    GameDetailsScreen* screen = openGame(c.gameId);
    ASSERT_TRUE(screen->isDetailsLoaded());
    stage::Label* name = screen->getNameLabel();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), c.shown);
    EXPECT_EQ(name->getFontSize(), c.fontSize);
    EXPECT_EQ(name->getDimensions(), c.box);
    EXPECT_EQ(name->getPosition(), c.position);
    EXPECT_EQ(name->getAnchorPoint(), stage::Vec2(0, 0.5f));
    EXPECT_TRUE(name->isBold());
}

INSTANTIATE_TEST_SUITE_P(
    Games, NameRule,
    ::testing::Values(
        NameCase{"NineCharacters", "1002", "暗影刺客：黎明之刃", 41, {410, 41}, {41, 553}},
        NameCase{"TenCharacters", "1006", "龙脉守护者之最终决战", 35, {410, 100}, {41, 543}},
        NameCase{"TwentyThreeCharacters", "1008", "星海远征：失落文明的最后守望者与永恒之门的...", 35, {410, 100},
                 {41, 543}}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(DetailsTest, ShowsTypePriceIntroductionAndTheTrailer)
{
    GameDetailsScreen* screen = openGame("1002");
    EXPECT_EQ(screen->getTypeLabel()->getString(), "游戏类型：动作");
    EXPECT_EQ(screen->getPriceLabel()->getString(), "钻石消耗：3颗钻石/1分钟");
    EXPECT_EQ(screen->getIntroduceLabel()->getString().rfind("暗影刺客：黎明之刃是一款", 0), 0u);
    EXPECT_EQ(screen->getIntroduceLabel()->getLineHeight(), 35);
    EXPECT_EQ(GameDetailsScreen::s_cloudGameId, "cg-1002");
    EXPECT_FALSE(screen->getIsFavorite());
    EXPECT_EQ(collectPicture(screen), "plain");

    MyVideoPlayer* player = screen->getVideoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getFlag(), "VideoPlayer");
    EXPECT_EQ(player->getPosition(), stage::Vec2(700, 577));
    EXPECT_EQ(player->getFactRect().size, stage::Size(1000, 560));
    EXPECT_NE(player->getVideoUrl().find("trailer-1002"), std::string::npos);
    EXPECT_NE(item(screen, "VideoPlayer"), nullptr) << "the trailer is focusable";
}

TEST_F(DetailsTest, DetailsWithoutAVideoMakeNoPlayer)
{
    // The screen's own request gets nothing it can read; the answer under
    // test is handed in instead.
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    m_service->setFault("GetGameDetails.ashx", garbage);
    GameDetailsScreen::s_gameId = "1002";
    GameDetailsScreen* screen = show(stage::make<GameDetailsScreen>());
    settle();
    ASSERT_FALSE(screen->isDetailsLoaded());
    Json::Value data(Json::objectValue);
    data["GameName"] = "Short";
    data["CloudGameId"] = "cg-x";
    data["GameType"] = "Puzzle";
    data["ConsumeDiamondNum"] = 0;
    data["IsFavorite"] = true;
    Json::Value envelope(Json::objectValue);
    envelope["Result"] = 0;
    envelope["Code"] = 0;
    envelope["Description"] = "";
    envelope["Data"] = Json::FastWriter().write(data);
    screen->call(Json::FastWriter().write(envelope), "GetGameDetails.ashx");
    EXPECT_TRUE(screen->isDetailsLoaded());
    EXPECT_EQ(screen->getVideoPlayer(), nullptr);
    EXPECT_EQ(item(screen, "VideoPlayer"), nullptr);
    EXPECT_EQ(screen->getPriceLabel()->getString(), "钻石消耗：0颗钻石/1分钟");
    EXPECT_TRUE(screen->getIsFavorite());
    EXPECT_EQ(collectPicture(screen), "collected");
}

TEST_F(DetailsTest, TheFavouriteIsToggledThroughTheServiceOneRequestAtATime)
{
    loginAsTourist();
    GameDetailsScreen* screen = openGame("1002");
    nimbarra::service::Fault slow;
    slow.delayMs = 300;
    slow.remaining = 1;
    m_service->setFault("SetGameFavoriteStatus.ashx", slow);
    screen->collect();
    EXPECT_TRUE(screen->isFavoriteInFlight());
    screen->collect();
    settle();
    EXPECT_EQ(requestCount("SetGameFavoriteStatus.ashx"), 1);
    EXPECT_FALSE(screen->isFavoriteInFlight());
    EXPECT_TRUE(screen->getIsFavorite());
    EXPECT_EQ(collectPicture(screen), "collected");
    EXPECT_EQ(toasts().back(), "收藏成功");

    pressItem(screen, "collect");
    settle();
    EXPECT_EQ(requestCount("SetGameFavoriteStatus.ashx"), 2);
    EXPECT_FALSE(screen->getIsFavorite());
    EXPECT_EQ(collectPicture(screen), "plain");
    EXPECT_EQ(toasts().back(), "已取消收藏");

    // The service agrees: the details of a new screen show the state.
    pressItem(screen, "collect");
    settle();
    GameDetailsScreen* again = openGame("1002");
    EXPECT_TRUE(again->getIsFavorite());
}

TEST_F(DetailsTest, AFailedFavouriteRequestCanBeRepeated)
{
    loginAsTourist();
    GameDetailsScreen* screen = openGame("1002");
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    m_service->setFault("SetGameFavoriteStatus.ashx", garbage);
    screen->collect();
    settle();
    EXPECT_FALSE(screen->isFavoriteInFlight());
    EXPECT_FALSE(screen->getIsFavorite());
    screen->collect();
    settle();
    EXPECT_EQ(requestCount("SetGameFavoriteStatus.ashx"), 2);
    EXPECT_TRUE(screen->getIsFavorite());
}

TEST_F(DetailsTest, ATouristsStartAsksForALoginAndRequestsNoToken)
{
    loginAsTourist();
    HomePageScreen::s_userData.diamond = 100;
    GameDetailsScreen* screen = openGame("1002");
    forgetToasts();
    pressItem(screen, "startGame");
    settle();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请登录账号！"});
    Screen* login = dialogOver(screen, LOGIN_SCREEN);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getLocalZOrder(), 300);
    EXPECT_EQ(login->getFather(), screen);
    EXPECT_FALSE(screen->isKeyboardEnabled());
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->isUpdateScheduled());
    EXPECT_EQ(screen->getFocus()->getOpacity(), 0);
    EXPECT_EQ(requestCount("GetGameToken.ashx"), 0);
    EXPECT_TRUE(m_host.commandsNamed("startGame").empty());
}

TEST_F(DetailsTest, ANoBalanceBlocksTheStartEvenOfAFreeGame)
{
    phoneUser();
    HomePageScreen::s_userData.diamond = 0;
    // Game 1025 costs nothing per minute.
    GameDetailsScreen* screen = openGame("1025");
    forgetToasts();
    pressItem(screen, "startGame");
    settle();
    EXPECT_EQ(toasts(), std::vector<std::string>{"钻石不足！请去充值"});
    EXPECT_EQ(requestCount("GetGameToken.ashx"), 0);
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_TRUE(screen->isKeyboardEnabled());
}

TEST_F(DetailsTest, ASecondPressWithinThreeSecondsDoesNothing)
{
    phoneUser();
    HomePageScreen::s_userData.diamond = 0;
    GameDetailsScreen* screen = openGame("1002");
    forgetToasts();
    pressItem(screen, "startGame");
    EXPECT_FALSE(screen->getStartButton()->getIsEnabled());
    pressKey(KeyCode::Enter);
    advance(2.0);
    pressKey(KeyCode::Enter);
    EXPECT_EQ(toasts().size(), 1u);
    advance(0.7);
    EXPECT_TRUE(screen->getStartButton()->getIsEnabled());
    pressKey(KeyCode::Enter);
    EXPECT_EQ(toasts().size(), 2u);
}

TEST_F(DetailsTest, AStartHandsTheTokenToTheHostAndWaitsForItsCallBack)
{
    phoneUser();
    GameDetailsScreen* screen = openGame("1002");
    m_host.forget();
    pressItem(screen, "startGame");
    // The token request is out: keys off, spinner on.
    EXPECT_TRUE(screen->getSpinner()->isVisible());
    EXPECT_FALSE(screen->isKeyboardEnabled());
    settle();
    EXPECT_EQ(requestCount("GetGameToken.ashx"), 1);

    EXPECT_EQ(m_host.orders(), (std::vector<std::string>{"talkingGame", "talkingGame", "startGame"}));
    auto events = m_host.commandsNamed("talkingGame");
    ASSERT_EQ(events.size(), 2u);
    // The exact texts of the host channel: sorted members, no spaces, a line
    // feed at the end, non-ASCII as \u escapes.
    Json::Value pressed = parse(events[0].info);
    EXPECT_EQ(pressed["EventName"].asString(), "startGameButtonDown");
    EXPECT_EQ(pressed["EventInfos"].asString(),
              "{\"\\u6e38\\u620fID\":\"cg-1002\",\"\\u8d26\\u53f7\":\"13800138000\"}\n");
    EXPECT_EQ(events[0].message.back(), '\n');
    Json::Value started = parse(events[1].info);
    EXPECT_EQ(started["EventName"].asString(), "startGame");
    Json::Value startedInfo = parse(started["EventInfos"].asString());
    EXPECT_EQ(startedInfo["游戏ID"].asString(), "cg-1002");
    EXPECT_EQ(startedInfo["账号"].asString(), kPhone);

    auto starts = m_host.commandsNamed("startGame");
    ASSERT_EQ(starts.size(), 1u);
    Json::Value start = parse(starts[0].info);
    const std::string token = start["gameArgs"].asString();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(starts[0].info, "{\"gameArgs\":\"" + token + "\",\"gameId\":\"cg-1002\",\"key\":\"" + NetHander::key +
                                  "\",\"myGameId\":\"1002\"}\n");

    // Waiting for the host: keys stay off, the spinner stays.
    advance(5.0);
    EXPECT_TRUE(screen->getSpinner()->isVisible());
    EXPECT_FALSE(screen->isKeyboardEnabled());
    EXPECT_EQ(requestCount("GetUserData.ashx"), 0);

    Screen::myDoAction("startGameCallBack", "");
    frames(1);
    EXPECT_FALSE(Screen::s_isCancelWait);
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_TRUE(screen->isKeyboardEnabled());
    settle();
    EXPECT_EQ(requestCount("GetUserData.ashx"), 1);
    // The start cost the first minute.
    EXPECT_EQ(HomePageScreen::s_userData.diamond, 297);
    EXPECT_FALSE(screen->isLaunching());
}

TEST_F(DetailsTest, AStartTheHostNeverAnswersGivesTheKeysBackWithAToastAfterTheLongestLaunch)
{
    phoneUser();
    GameDetailsScreen* screen = openGame("1002");
    m_host.forget();
    pressItem(screen, "startGame");
    settle();
    ASSERT_EQ(m_host.commandsNamed("startGame").size(), 1u);
    forgetToasts();
    advance(GameDetailsScreen::kLaunchWaitSeconds - 1);
    EXPECT_TRUE(screen->getSpinner()->isVisible()) << "a launch may take this long";
    EXPECT_FALSE(screen->isKeyboardEnabled());
    advance(2);
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_TRUE(screen->isKeyboardEnabled());
    EXPECT_FALSE(screen->isLaunching());
    EXPECT_EQ(toasts(), std::vector<std::string>{"游戏未能启动，请稍后再试。"});

    // A word from the host that comes after all only refreshes the balance.
    Screen::myDoAction("startGameCallBack", "");
    frames(1);
    settle();
    EXPECT_TRUE(screen->isKeyboardEnabled());
    EXPECT_EQ(requestCount("GetUserData.ashx"), 1);
    EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(DetailsTest, TheHostsWordEndsTheWaitForGood)
{
    phoneUser();
    GameDetailsScreen* screen = openGame("1002");
    pressItem(screen, "startGame");
    settle();
    Screen::myDoAction("startGameCallBack", "");
    frames(1);
    ASSERT_TRUE(screen->isKeyboardEnabled());
    forgetToasts();
    advance(GameDetailsScreen::kLaunchWaitSeconds + 1);
    EXPECT_TRUE(toasts().empty()) << "no failure is told for a launch the host reported";
}

TEST_F(DetailsTest, ATokenAnswerThatCannotBeReadEndsTheStart)
{
    phoneUser();
    GameDetailsScreen* screen = openGame("1002");
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    m_service->setFault("GetGameToken.ashx", garbage);
    screen->startGame();
    settle();
    EXPECT_FALSE(screen->isLaunching());
    EXPECT_FALSE(screen->getSpinner()->isVisible());
    EXPECT_TRUE(screen->isKeyboardEnabled());
    EXPECT_TRUE(m_host.commandsNamed("startGame").empty());
    // And the next try goes through.
    screen->startGame();
    settle();
    EXPECT_EQ(m_host.commandsNamed("startGame").size(), 1u);
}

TEST_F(DetailsTest, UnknownGameLeavesTheScreenInertButBackLeaves)
{
    loginAsTourist();
    GameDetailsScreen* screen = openGame("9999");
    EXPECT_FALSE(screen->isDetailsLoaded());
    EXPECT_EQ(toasts(), std::vector<std::string>{"游戏不存在"});
    item(screen, "startGame")->setPressed();
    frames(3);
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(dialogOver(screen, LOGIN_SCREEN), nullptr);
    pressKey(KeyCode::Back);
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<HomeProbe*>(runningScreen()) != nullptr; }));
}

TEST_F(DetailsTest, ALaterScreenOpensAsAChildOnceThisBuildMakesIt)
{
    struct StoreProbe : Screen {
        StoreProbe() : Screen(STORE_SCREEN) {}
    };
    ScreenManager::setScreenFactory(STORE_SCREEN, [] { return new StoreProbe(); });
    loginAsTourist();
    GameDetailsScreen* screen = openGame("1002");
    pressItem(screen, "buyDiamond");
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<StoreProbe*>(runningScreen()) != nullptr; }));
    EXPECT_EQ(ScreenManager::s_saveScreenMap[STORE_SCREEN], GAME_DETAILS_SCREEN);
}

}  // namespace
