#include "screens/home/ErrorHintScreen.h"

#include "app/Texts.h"
#include "ui/ScreenManager.h"

namespace {

constexpr int kMessageZOrder = 100;

}  // namespace

ErrorHintScreen::ErrorHintScreen() : NoticeDialog(ERROR_HINT_SCREEN) {}

ErrorHintScreen::~ErrorHintScreen() { ErrorHintScreen::clear(); }

bool ErrorHintScreen::init()
{
    if (!initDialog("public/a045_popup_bg.jpg", stage::Vec2(960, 540)))
        return false;
    addMessage(Texts::display(TextId::NetworkError), kMessageZOrder);
    // The reload is the only way on: without its button the dialog would be a dead end.
    return addButton("confirmBtn", "public/a051_btn.png", stage::Vec2(698, 330)) != nullptr;
}

void ErrorHintScreen::onButton(const std::string& flag)
{
    if (flag != "confirmBtn")
        return;
    // The rebuilt screen comes back where the user was when the request
    // failed. The record left by the last child screen may name an item the
    // rebuilt screen no longer shows (the user moved to another tab since),
    // and a restore that matches nothing leaves the screen with no focus at
    // all, so the remote could not move it.
    if (Screen* father = getFather())
        father->recordScreenData();
    ScreenManager::reloadScreen();
}

void ErrorHintScreen::back() {}

void ErrorHintScreen::clear() { NoticeDialog::clear(); }
