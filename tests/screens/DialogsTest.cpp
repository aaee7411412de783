// The welcome hint and the one-off offers of the recommendation tab, and the
// exit confirmation's end of the run.
#include "HomeFixture.h"

#include "app/Globe.h"
#include "download/DownloadResTemplate.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/ExitScreen.h"
#include "screens/home/HintScreen.h"
#include "screens/home/HomePageLoginScreen.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MyVideoPlayer.h"

#include "stage/Label.h"

using namespace hometest;

class DialogsTest : public HomeTest {};

TEST_F(DialogsTest, HintTextsCarryTheNumbersOfTheConfiguration)
{
    struct Case {
        const char* name;
        int type;
        int gave;
        int loginGave;
        const char* text;
    };
    // Type 0 puts both numbers into the text, the 100 already given and the 300 for a login; type
    // 1 uses only the 300. The row of zeros shows that the wording stays the same when nothing is
    // given.
    const Case cases[] = {
        {"tourist", 0, 100, 300,
         "游客您好，您已获得100颗免费钻石。\n请到个人中心通过手机验证码登录。\n领取300颗免费钻石。"},
        {"tourist without gifts", 0, 0, 0,
         "游客您好，您已获得0颗免费钻石。\n请到个人中心通过手机验证码登录。\n领取0颗免费钻石。"},
        {"first phone login", 1, 100, 300, "欢迎登录Orbelune，\n您已获得300颗免费钻石。\n马上进入云游戏吧！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // hintText() takes the type alone and reads the numbers from the shared configuration, so
        // they are set before the call.
        Globe::s_config.gaveDiamond = c.gave;
        Globe::s_config.loginGaveDiamond = c.loginGave;
        EXPECT_EQ(HintScreen::hintText(c.type), c.text);
    }
}

TEST_F(DialogsTest, TheWelcomeAfterAFirstPhoneLoginTakesPrecedenceAndClosesWithOk)
{
    // Both flags are raised so that the two dialogs compete for the same first visit.
    HomePageScreen::s_isFirstInHomePage = true;
    Globe::s_isPhoneNunFirstLogin = true;
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    auto* layer = dynamic_cast<ChoicenessLayer*>(home->getCurrentLayer());
    ASSERT_NE(layer, nullptr);
    // Not before the video's poster is in place.
    ASSERT_TRUE(runUntil([home] { return dialogOver(home, HINT_SCREEN) != nullptr; }, 3.0));
    // runUntil() looks before each frame, so this is the very state in which the hint was first
    // seen; checked any later, it would not prove that the pictures came first.
    for (MyVideoPlayer* tile : layer->getVideoTiles())
        EXPECT_FALSE(tile->getIsWaitingImage());
    EXPECT_FALSE(Globe::s_isPhoneNunFirstLogin);
    EXPECT_EQ(HintScreen::s_hintType, HintScreen::HINT_FIRST_PHONE_LOGIN);
    // The tourist's offer is left for a later visit.
    EXPECT_TRUE(HomePageScreen::s_isFirstInHomePage);
    EXPECT_EQ(dialogOver(home, HOME_PAGE_LOGIN_SCREEN), nullptr);

    frames(1);
    Screen* hint = dialogOver(home, HINT_SCREEN);
    ASSERT_NE(hint->getFocusButton(), nullptr);
    EXPECT_EQ(hint->getFocusButton()->getFlag(), "confirmBtn");
    pressKey(stage::KeyCode::Enter);
    EXPECT_EQ(dialogOver(home, HINT_SCREEN), nullptr);
    // The page gives up the keyboard while a dialog covers it and must have it back after the
    // close, or the remote would be dead.
    EXPECT_TRUE(home->isKeyboardEnabled());
}

TEST_F(DialogsTest, ATouristIsOfferedTheLoginOnceAndOnlyOnTheFirstLoad)
{
    HomePageScreen::s_isFirstInHomePage = true;
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(runUntil([home] { return dialogOver(home, HOME_PAGE_LOGIN_SCREEN) != nullptr; }, 3.0));
    EXPECT_FALSE(HomePageScreen::s_isFirstInHomePage);
    EXPECT_EQ(dialogOver(home, HINT_SCREEN), nullptr);
    EXPECT_FALSE(home->isKeyboardEnabled());

    // Playing on as tourist brings the greeting of the new tourist account.
    static_cast<HomePageLoginScreen*>(dialogOver(home, HOME_PAGE_LOGIN_SCREEN))->touristLogin();
    // The change from the login dialog to the hint happens inside the touristLogin() call, so it
    // is checked with no frame in between.
    ASSERT_EQ(dialogOver(home, HOME_PAGE_LOGIN_SCREEN), nullptr);
    ASSERT_NE(dialogOver(home, HINT_SCREEN), nullptr);
    EXPECT_EQ(HintScreen::s_hintType, HintScreen::HINT_TOURIST);
    frames(1);
    pressKey(stage::KeyCode::Enter);
    ASSERT_EQ(dialogOver(home, HINT_SCREEN), nullptr);

    // A second load of the tab offers nothing.
    focusTab(home, 2);
    // Leaving for tab 2 and coming back shows tab 1 anew with the flag already down. The 60 frames
    // after it leave time for an unwanted offer to appear.
    focusTab(home, 1);
    advance(1.0);
    EXPECT_EQ(dialogOver(home, HOME_PAGE_LOGIN_SCREEN), nullptr);
}

TEST_F(DialogsTest, NoOfferToAPhoneUser)
{
    // The same account steps as openHomePageAs(), with the first-visit flag raised as well, since
    // SetUp() leaves it down and no offer would be due.
    makeTouristAccount();
    storeAccount(kPhone, makePhoneAccount(kPhone));
    HomePageScreen::s_isFirstInHomePage = true;
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // The flag going down is the sign that the page has dealt with its first visit; until then a
    // missing dialog would prove nothing.
    ASSERT_TRUE(runUntil([] { return !HomePageScreen::s_isFirstInHomePage; }, 3.0));
    frames(2);
    EXPECT_EQ(dialogOver(home, HOME_PAGE_LOGIN_SCREEN), nullptr);
    EXPECT_TRUE(home->isKeyboardEnabled());
}

TEST_F(DialogsTest, TheExitStopsThePictureDownloadsAndEndsTheRun)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // A picture download still on its way.
    {
        // The list is shared and guarded by this mutex. The block gives the lock back before the
        // exit, which empties the same list.
        std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
        auto record = std::make_unique<DownloadResTemplate>();
        record->resKey = "pending/picture.png";
        DownloadResTemplate::list().push_back(std::move(record));
    }
    pressKey(stage::KeyCode::Back);
    auto* exit = dynamic_cast<ExitScreen*>(dialogOver(home, EXIT_SCREEN));
    ASSERT_NE(exit, nullptr);
    exit->exitGame();
    {
        std::lock_guard<std::mutex> lock(DownloadResTemplate::listMutex());
        EXPECT_TRUE(DownloadResTemplate::list().empty());
    }
    // Calling back() on an empty list is undefined, so this check comes first. The exit has to be
    // the last command the host got.
    ASSERT_FALSE(host().getCommands().empty());
    EXPECT_EQ(host().getCommands().back().order, "exit");
    EXPECT_EQ(host().getCommands().back().info, "");
    EXPECT_TRUE(director().isEnding());
}
