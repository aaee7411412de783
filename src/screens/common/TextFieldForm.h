// A text field filled with the on-screen keyboard and a confirm button that
// sends what was typed, once at a time (the nickname and redeem-code forms):
//  - the field item at (611, 543), 595 x 88, with the engine edit box over it
//    and the default focus; OK on it opens the keyboard over the screen,
//    which takes no input until the keyboard closes;
//  - the confirm button at (611, 353); OK on it reads the text, refuses an
//    empty one with the caller's toast (and any text the caller's check
//    refuses with the check's toast), and sends it through a request gate;
//  - the answer: read as an envelope ("Result", "Code", "Description"). The
//    gate opens on every answer; a refusal shows its "Description", an
//    answer that cannot be read a toast of its own, and the form can be used
//    again at once.
//
// The form is a member of its screen:
//
//     TextFieldForm form{this, "SaveNickName.ashx"};
//
//     // creation step
//     form.build({"inputName", "confirmBtn", "public/a011_btn_2.png", TextId::NickNameMaxLength, 8,
//                 TextId::NickNameEmpty, [](NetHander& net, const std::string& text) { net.saveNickName(text); }},
//                this /* edit box delegate, may be null */);
//     // per-frame update, the first pressed item
//     if (form.handlePress(button->getFlag())) return;
//     // call
//     Screen::call(data, tag);
//     if (form.isAccepted(data, tag)) { toast success; ScreenManager::backToPreviousScreen(this); }
//
// User-interface thread only.
#pragma once

#include "app/TextId.h"
#include "ui/RequestGate.h"

#include "stage/EditBox.h"

#include <functional>
#include <string>

class MySprite;
class NetHander;
class Screen;

class TextFieldForm {
public:
    static constexpr float kX = 611;
    static constexpr float kFieldY = 543;
    static constexpr float kConfirmY = 353;
    static constexpr float kFieldWidth = 595;
    static constexpr float kFieldHeight = 88;
    static constexpr int kFieldFocusType = 1;
    static constexpr int kConfirmFocusType = 2;

    struct Layout {
        // The action keys of the two items.
        const char* fieldFlag;
        const char* confirmFlag;
        const char* confirmPicture;
        TextId placeholder;
        // In characters.
        int maxLength;
        TextId emptyToast;
        // Sends the text; it must send the endpoint the form was made with.
        std::function<void(NetHander&, const std::string&)> send;
        // A further check of a text that is not empty: "" to send it, or the
        // toast that refuses it.
        std::function<std::string(const std::string&)> check;
    };

    TextFieldForm(Screen* screen, const std::string& endpoint);

    // The items and the edit box on the screen; false when they cannot be made.
    bool build(const Layout& layout, stage::EditBoxDelegate* delegate = nullptr);

    // A press of an item by its action key: true when it was one of the form's.
    bool handlePress(const std::string& flag);
    // The keyboard over the screen for the field.
    void openKeyboard();
    // Checks the text and sends it unless a request is out already.
    void confirm();
    // For every answer, after Screen::call: true when it is the form's and
    // was accepted ("Result" and "Code" 0); the caller tells the user and
    // moves on. Every other answer of the form's endpoint has told the user
    // why already (or the network-error dialog has).
    bool isAccepted(const std::string& data, const std::string& tag);

    std::string getText() const;
    stage::EditBox* getEditBox() const { return editBox; }
    MySprite* getField() const { return field; }
    MySprite* getConfirmButton() const { return confirmButton; }
    const RequestGate& getGate() const { return gate; }

private:
    Screen* screen;
    RequestGate gate;
    Layout layout;
    stage::EditBox* editBox = nullptr;
    MySprite* field = nullptr;
    MySprite* confirmButton = nullptr;
};
