// The common shape of the small dialogs laid over another screen (their
// father): a dimming layer, a background picture, an optional message and a
// row of buttons, the first of which takes the focus. Pressing a button calls
// onButton with its action name; Back closes the dialog unless a subclass
// says otherwise.
//
// Closing gives the input back to the father and removes the dialog, which
// may destroy it: nothing may touch the dialog after close() returns.
#pragma once

#include "ui/Screen.h"

#include "stage/Geometry.h"

#include <string>

class MySprite;

namespace stage {
class Label;
}

class NoticeDialog : public Screen {
public:
    ~NoticeDialog() override;

    void update(float dt) override;
    void back() override;
    void clear() override;

    // Gives the input back to the father and removes the dialog from it.
    void close();

protected:
    explicit NoticeDialog(SCREEN_ID id);

    // The dimming layer and the background; false when the screen part fails.
    bool initDialog(const std::string& background, const stage::Vec2& position);
    // The message, anchored top-left at the dialog's text position.
    stage::Label* addMessage(const std::string& text, int z);
    // A button with its action name; the first one added is the default focus.
    MySprite* addButton(const std::string& flag, const std::string& picture, const stage::Vec2& position);

    virtual void onButton(const std::string& flag) = 0;

private:
    bool hasButton = false;
};
