// The full-screen phone-login dialog, opened over a screen when a feature
// needs an account (game details, store, personal centre). Back closes it;
// a successful login replaces the whole scene with a fresh home page, or,
// when the opener asks for it, closes the dialog and leaves the opener running.
//
// Open it with LoginScreen::create() and the opener's Screen::addScreen.
#pragma once

#include "screens/home/PhoneLoginForm.h"
#include "ui/BaseScreen.h"

#include "stage/EditBox.h"

class LoginScreen : public BaseScreen, public stage::EditBoxDelegate {
public:
    // Null when the dialog cannot be built.
    static stage::RefPtr<LoginScreen> create();

    LoginScreen();
    ~LoginScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void clear() override;
    void call(const std::string& data, const std::string& tag) override;

    // Stay on the opener after a successful login (see PhoneLoginForm).
    void setAfterLogin(std::function<void()> step) { form.setAfterLogin(std::move(step)); }

    void sendCode() { form.sendCode(); }
    void login() { form.login(); }

    void editBoxEditingDidBegin(stage::EditBox*) override {}
    void editBoxEditingDidEnd(stage::EditBox* editBox) override { form.editingDidEnd(editBox); }
    void editBoxTextChanged(stage::EditBox*, const std::string&) override {}
    void editBoxReturn(stage::EditBox*) override {}

    const PhoneLoginForm& getForm() const { return form; }

    static const PhoneLoginForm::Layout kLayout;

private:
    PhoneLoginForm form;
};
