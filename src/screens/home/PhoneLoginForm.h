// What the two phone-login dialogs (LoginScreen, HomePageLoginScreen) have in
// common: the phone and code fields filled through the on-screen keyboard,
// the get-code button with its 60 s countdown, the confirm button that is
// enabled once both fields are filled, the one-login-at-a-time gate, and the
// handling of the two answers. On a successful login it stores the account
// and replaces the scene with a fresh home page, unless the dialog's opener
// asked to stay where it is (setAfterLogin).
//
// The form belongs to its dialog and works on the dialog's scene graph and
// NetHander; it keeps plain pointers to nodes the dialog owns. User-interface
// thread only.
#pragma once

#include "stage/EditBox.h"
#include "stage/Geometry.h"

#include <functional>
#include <string>

class MySprite;
class Screen;

namespace stage {
class Label;
}

class PhoneLoginForm {
public:
    // Where the dialog puts things; the two dialogs differ only here.
    struct Layout {
        const char* confirmPicture;
        const char* confirmDisabledPicture;
        stage::Vec2 confirmPosition;
        int confirmFocusType;
        const char* cancelPicture;
        stage::Vec2 cancelPosition;
        int cancelFocusType;
        const char* getCodePicture;
        const char* getCodeDisabledPicture;
        stage::Vec2 getCodePosition;
        int getCodeFocusType;
        stage::Size phoneSize;
        stage::Vec2 phonePosition;
        const char* phoneBackground;
        stage::Size codeSize;
        stage::Vec2 codePosition;
        const char* codeBackground;
        int countdownFontSize;
    };

    static constexpr int kCountdownSeconds = 60;
    static constexpr int kPhoneLength = 11;
    static constexpr int kCodeLength = 6;
    // The code field's tag, by which the end of its editing is told apart.
    static constexpr int kCodeFieldTag = 2;
    static constexpr const char* kCountdownKey = "timeDown";

    // The items and fields on `dialog`, with `delegate` hearing the fields.
    bool build(Screen* dialog, stage::EditBoxDelegate* delegate, const Layout& layout);

    // "getCode": checks the number, starts the countdown, asks for a code.
    void sendCode();
    // "confirmBtn": checks both fields and sends one login at a time.
    void login();
    // Every frame: the countdown's label, and its end.
    void updateCountdown();
    // The end of editing a field: confirm is enabled once the code field ends
    // with both filled, disabled whenever one is empty.
    void editingDidEnd(stage::EditBox* box);
    // "inputPhoneNum" / "inputCodeNum": the on-screen keyboard over the dialog.
    void openKeyboard(stage::EditBox* box);
    // A press of one of the form's items, by its action name; false for any
    // other name (the dialog's own "cancelBtn").
    bool handlePress(const std::string& flag);
    // After Screen::call. True when the login succeeded: the scene is being
    // replaced by a new home page, or the after-login step has run.
    bool handleResponse(const std::string& data, const std::string& tag);
    // What a successful login does instead of opening a new home page: the
    // opener goes on with the new account (the store keeps its product
    // list). The step closes the dialog; the account is stored first, and
    // the next home page is built fresh for it.
    void setAfterLogin(std::function<void()> step) { afterLogin = std::move(step); }

    stage::EditBox* getPhoneBox() const { return phoneBox; }
    stage::EditBox* getCodeBox() const { return codeBox; }
    MySprite* getConfirmButton() const { return confirmButton; }
    MySprite* getGetCodeButton() const { return getCodeButton; }
    stage::Label* getCountdownLabel() const { return countdownLabel; }
    int getCountdownSeconds() const { return countdownSeconds; }
    bool isCountdownActive() const { return countdownActive; }
    bool isLoginInFlight() const { return loginGate; }
    bool isLoggedIn() const { return loggedIn; }

private:
    void showCountdown();
    std::string countdownText(int seconds) const;

    Screen* dialog = nullptr;
    stage::EditBox* phoneBox = nullptr;
    stage::EditBox* codeBox = nullptr;
    stage::Label* countdownLabel = nullptr;
    MySprite* confirmButton = nullptr;
    MySprite* getCodeButton = nullptr;
    std::string phoneText;
    std::string codeText;
    std::string countdownSuffix;
    int countdownSeconds = kCountdownSeconds;
    bool countdownActive = false;
    // True while a login is in flight.
    bool loginGate = false;
    bool loggedIn = false;
    std::function<void()> afterLogin;
};
