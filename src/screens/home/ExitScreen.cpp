/*
 * Turns the two buttons of a notice dialog into a choice between leaving the application and
 * closing the dialog. create() builds and initialises it in one step, and onButton() receives the
 * flag of the pressed button.
 */
#include "screens/home/ExitScreen.h"

#include "app/Globe.h"
#include "download/DownloadResTemplate.h"

#include "stage/Director.h"

stage::RefPtr<ExitScreen> ExitScreen::create()
{
    stage::RefPtr<ExitScreen> dialog = stage::make<ExitScreen>();
    // A dialog whose init() failed is released here and the caller gets null.
    return dialog->init() ? dialog : nullptr;
}

ExitScreen::ExitScreen() : NoticeDialog(EXIT_SCREEN) {}

// The qualified call names this class's own clear(), the version in force during destruction.
ExitScreen::~ExitScreen() { ExitScreen::clear(); }

bool ExitScreen::init()
{
    if (!initDialog("ExitScreen/a010_popup_bg.jpg", stage::Vec2(960, 541)))
        return false;
    addButton("confirmBtn", "ExitScreen/a010_btn_01.png", stage::Vec2(619, 330));
    addButton("cancelBtn", "ExitScreen/a010_btn_02.png", stage::Vec2(975, 330));
    return true;
}

void ExitScreen::clear() { NoticeDialog::clear(); }

void ExitScreen::onButton(const std::string& flag)
{
    if (flag == "confirmBtn")
        exitGame();
    else if (flag == "cancelBtn")
        close();
}

void ExitScreen::exitGame()
{
    // Workers still writing into the cache would outlive the application.
    DownloadResTemplate::closeUnfinishedAndClear();
    Globe::exitApplication();
    stage::Director::getInstance().end();
}
