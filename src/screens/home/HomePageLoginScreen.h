// The phone-login pop-up over the home page, offered to a tourist on the
// first visit and when a tourist presses a top-bar button. Back is ignored:
// the way out is "cancelBtn", which plays on as tourist (with the tourist
// greeting when the start created the tourist account), or a successful
// login, which replaces the scene with a fresh home page.
//
// Open it with HomePageLoginScreen::create() and the home page's Screen::addScreen.
#pragma once

#include "screens/home/PhoneLoginForm.h"
#include "ui/Screen.h"

#include "stage/EditBox.h"

class HomePageLoginScreen : public Screen, public stage::EditBoxDelegate {
public:
    // Null when the dialog cannot be built.
    static stage::RefPtr<HomePageLoginScreen> create();

    HomePageLoginScreen();
    ~HomePageLoginScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void clear() override;
    void call(const std::string& data, const std::string& tag) override;

    void sendCode() { form.sendCode(); }
    void login() { form.login(); }
    // "cancelBtn": closes the pop-up and plays on as tourist.
    void touristLogin();

    void editBoxEditingDidBegin(stage::EditBox*) override {}
    void editBoxEditingDidEnd(stage::EditBox* editBox) override { form.editingDidEnd(editBox); }
    void editBoxTextChanged(stage::EditBox*, const std::string&) override {}
    void editBoxReturn(stage::EditBox*) override {}

    const PhoneLoginForm& getForm() const { return form; }

    static const PhoneLoginForm::Layout kLayout;

private:
    PhoneLoginForm form;
};
