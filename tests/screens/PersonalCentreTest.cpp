// The personal centre: what its card shows, the entry that logs in or out,
// the entries only a logged-in user may use, and the log-out to a fresh home
// page as the device's tourist.
#include "HomeFixture.h"
#include "app/UnusableCredentials.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "screens/account/ProfileCard.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/LogOutScreen.h"
#include "screens/home/MyCenterLayer.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"

#include "stage/FileUtils.h"
#include "stage/Label.h"
#include "stage/Settings.h"

using namespace hometest;

namespace {

MySprite* entry(MyLayer* layer, const std::string& flag)
{
    for (MySprite* item : layer->getItems()) {
        if (item->getFlag() == flag)
            return item;
    }
    return nullptr;
}

}  // namespace

class PersonalCentreTest : public HomeTest {
protected:
    MyCenterLayer* openCentre()
    {
        HomePageScreen* home = openHomePage();
        if (!home)
            return nullptr;
        m_home = home;
        focusTab(home, 0);
        return dynamic_cast<MyCenterLayer*>(home->getCurrentLayer());
    }

    void pressEntry(MyLayer* layer, const std::string& flag)
    {
        MySprite* item = entry(layer, flag);
        ASSERT_NE(item, nullptr) << flag;
        m_home->changeFocus(item);
        frames(1);
        pressKey(stage::KeyCode::Enter);
        frames(1);
    }

    HomePageScreen* m_home = nullptr;
};

TEST_F(PersonalCentreTest, ATouristSeesLogInAndTheCardOfTheDeviceAccount)
{
    MyCenterLayer* centre = openCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_NE(entry(centre, "logIn"), nullptr);
    EXPECT_EQ(entry(centre, "logOut"), nullptr);
    EXPECT_EQ(centre->getNickNameLabel()->getString(), HomePageScreen::s_userData.nickName);
    EXPECT_EQ(centre->getNickNameLabel()->getString(), "游客9111");
    EXPECT_EQ(centre->getAccountIdLabel()->getString(), "账户ID: 99999999111");
    EXPECT_EQ(centre->getVersionLabel()->getString(), "版本号: 1.0_1_P");
    ASSERT_NE(centre->getVipItem(), nullptr);
    EXPECT_EQ(centre->getVipTimeLabel()->getString(), "");
    // The head picture arrives in its 200 x 200 box.
    ASSERT_TRUE(runUntil([centre] { return centre->getHeadItem()->getIsImageReady(); }, 3.0));
    EXPECT_EQ(centre->getHeadItem()->getFactRect().size, stage::Size(200, 200));
}

TEST_F(PersonalCentreTest, VersionEndsInTForADeviceThatIsNoPhoneBuild)
{
    const std::string kept = NetHander::deviceType;
    NetHander::deviceType = "2";
    EXPECT_EQ(ProfileCard::versionText(), NetHander::apkVersionName + "_" + NetHander::hotVersion + "_T");
    NetHander::deviceType = kept;
}

TEST_F(PersonalCentreTest, ATouristIsAskedToLogInForTheAccountEntries)
{
    MyCenterLayer* centre = openCentre();
    ASSERT_NE(centre, nullptr);
    for (const char* flag : {"changeName", "changeIcon", "conversion", "logIn"}) {
        SCOPED_TRACE(flag);
        m_trace.clear();
        pressEntry(centre, flag);
        if (std::string(flag) != "logIn") {
            ASSERT_FALSE(m_trace.toasts().empty());
            EXPECT_EQ(m_trace.toasts().back(), "请登录账号！");
        }
        EXPECT_EQ(running<HomePageScreen>(), m_home);
        Screen* login = dialogOver(m_home, LOGIN_SCREEN);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->getFather(), m_home);
        m_home->removeScreen(login);
    }
}

TEST_F(PersonalCentreTest, EntriesOpenTheirScreensForATouristToo)
{
    for (SCREEN_ID id : {MESSAGE_SCREEN, MY_DIAMOND_SCREEN, MY_INFORMATION_SCREEN})
        ScreenManager::setScreenFactory(id, [id] { return new ProbeScreen(id); });
    MyCenterLayer* centre = openCentre();
    ASSERT_NE(centre, nullptr);
    pressEntry(centre, "myDiamond");
    ASSERT_TRUE(runUntil([this] { return running<ProbeScreen>() != nullptr; }, 2.0));
    EXPECT_EQ(running<ProbeScreen>()->getScreenId(), MY_DIAMOND_SCREEN);
}

TEST_F(PersonalCentreTest, APhoneUserSeesLogOutAndLogsOutToAFreshHomePageAsTourist)
{
    makeTouristAccount();
    storeAccount(kPhone, makePhoneAccount(kPhone));
    MyCenterLayer* centre = openCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(entry(centre, "logIn"), nullptr);
    EXPECT_EQ(centre->getAccountIdLabel()->getString(), std::string("账户ID: ") + kPhone);

    pressEntry(centre, "logOut");
    Screen* dialog = dialogOver(m_home, LOG_OUT_SCREEN);
    ASSERT_NE(dialog, nullptr);
    frames(1);
    ASSERT_NE(dialog->getFocusButton(), nullptr);
    EXPECT_EQ(dialog->getFocusButton()->getFlag(), "confirmBtn");
    // Something to forget: a remembered focus of another screen.
    Screen::s_recordFocusRect[STORE_SCREEN] = stage::Rect(1, 2, 3, 4);

    pressKey(stage::KeyCode::Enter);
    EXPECT_TRUE(hostSaw("UmengLogout"));
    EXPECT_EQ(sentUrls("Logout.ashx").size(), 1u);
    EXPECT_EQ(queryValue(sentUrls("Logout.ashx")[0], "UserId"), kPhone);
    EXPECT_TRUE(SaveData::s_phoneNumber.empty());
    EXPECT_TRUE(Globe::isTourist());
    EXPECT_EQ(HomePageScreen::s_curIndex, 1);
    EXPECT_EQ(Screen::s_recordFocusRect.count(STORE_SCREEN), 0u);
    EXPECT_EQ(Screen::s_recordFocusRect.count(HOME_PAGE_SCREEN), 0u);

    ASSERT_TRUE(runUntil([this] { return running<HomePageScreen>() && running<HomePageScreen>() != m_home; }, 2.0));
    HomePageScreen* fresh = running<HomePageScreen>();
    ASSERT_TRUE(waitForLayer(fresh));
    EXPECT_EQ(fresh->getShownIndex(), 1);
    EXPECT_EQ(HomePageScreen::s_userData.userType, 0);
    EXPECT_EQ(queryValue(sentUrls("GetUserData.ashx").back(), "UserId"), NetHander::factUserId);
    EXPECT_EQ(focused(), fresh->getTabItems()[1]);

    // The personal centre of the new page offers the login again.
    focusTab(fresh, 0);
    EXPECT_NE(entry(fresh->getCurrentLayer(), "logIn"), nullptr);
}

TEST_F(PersonalCentreTest, ALogOutThatCannotBeStoredSaysSo)
{
    makeTouristAccount();
    storeAccount(kPhone, makePhoneAccount(kPhone));
    MyCenterLayer* centre = openCentre();
    ASSERT_NE(centre, nullptr);
    UnusableCredentials full(stage::SettingsStore::getInstance(), stage::FileUtils::getInstance().getWritablePath());

    pressEntry(centre, "logOut");
    ASSERT_NE(dialogOver(m_home, LOG_OUT_SCREEN), nullptr);
    frames(1);
    pressKey(stage::KeyCode::Enter);
    // The session is the tourist's now, but the next start would bring the
    // account back: the user is told.
    EXPECT_TRUE(Globe::isTourist());
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().back(), "已退出登录，但本机未能保存，下次启动可能仍登录原账号。");
}

TEST_F(PersonalCentreTest, CancellingTheLogOutKeepsTheAccount)
{
    makeTouristAccount();
    storeAccount(kPhone, makePhoneAccount(kPhone));
    MyCenterLayer* centre = openCentre();
    ASSERT_NE(centre, nullptr);
    pressEntry(centre, "logOut");
    ASSERT_NE(dialogOver(m_home, LOG_OUT_SCREEN), nullptr);
    pressKey(stage::KeyCode::Right);
    pressKey(stage::KeyCode::Enter);
    EXPECT_EQ(dialogOver(m_home, LOG_OUT_SCREEN), nullptr);
    EXPECT_EQ(SaveData::s_phoneNumber, kPhone);
    EXPECT_TRUE(sentUrls("Logout.ashx").empty());
    EXPECT_EQ(running<HomePageScreen>(), m_home);
}
