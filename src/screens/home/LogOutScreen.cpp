#include "screens/home/LogOutScreen.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "app/Texts.h"
#include "net/NetHander.h"
#include "screens/home/HomePageScreen.h"
#include "ui/ScreenManager.h"

namespace {

constexpr int kMessageZOrder = 100;

}  // namespace

stage::RefPtr<LogOutScreen> LogOutScreen::create()
{
    stage::RefPtr<LogOutScreen> dialog = stage::make<LogOutScreen>();
    return dialog->init() ? dialog : nullptr;
}

LogOutScreen::LogOutScreen() : NoticeDialog(LOG_OUT_SCREEN) {}

LogOutScreen::~LogOutScreen() { LogOutScreen::clear(); }

bool LogOutScreen::init()
{
    if (!initDialog("public/a045_popup_bg.jpg", stage::Vec2(960, 540)))
        return false;
    addMessage(Texts::display(TextId::LogOutQuestion), kMessageZOrder);
    addButton("confirmBtn", "public/a011_btn_2.png", stage::Vec2(698, 330));
    addButton("cancelBtn", "public/a011_btn_3.png", stage::Vec2(1025, 330));
    return true;
}

void LogOutScreen::clear() { NoticeDialog::clear(); }

void LogOutScreen::onButton(const std::string& flag)
{
    if (flag == "confirmBtn")
        logOut();
    else if (flag == "cancelBtn")
        close();
}

void LogOutScreen::logOut()
{
    Globe::umengLogout();
    // Sent for the account that is leaving, so before the account is cleared;
    // the answer is not waited for.
    if (netHander)
        netHander->logout();
    const bool stored = SaveData::clearAccount();
    HomePageScreen::resetHomePageData();
    ScreenManager::switchToChildScreen(this, HOME_PAGE_SCREEN);
    // Otherwise the next start would log the account in again unannounced.
    if (!stored)
        Globe::showHintText(Texts::display(TextId::LogOutNotStored));
}
