// The nickname form: a field filled with the on-screen keyboard (at most 8
// characters) and a confirm button. The name is checked before it is sent
// (NickNameRule) and the service checks it again; one save is out at a time,
// and every answer, whatever it is, lets the user confirm again. A saved name
// ends the screen: the screen that opened it fetches the account again and
// shows the new name.
//
// Opened from the personal centre's "changeName" for a logged-in user.
// User-interface thread only.
#pragma once

#include "screens/common/TextFieldForm.h"
#include "ui/BaseScreen.h"

#include "stage/EditBox.h"

#include <string>

class ChangeNickNameScreen : public BaseScreen, public stage::EditBoxDelegate {
public:
    static constexpr const char* kEndpoint = "SaveNickName.ashx";

    ChangeNickNameScreen();
    ~ChangeNickNameScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    // Checks the typed name and sends it unless a save is out already.
    void changNickName();

    const TextFieldForm& getForm() const { return form; }
    stage::EditBox* getEditBox() const { return form.getEditBox(); }

private:
    TextFieldForm form{this, kEndpoint};
};
