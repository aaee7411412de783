// The redeem screen: a code typed with the on-screen keyboard (letters and
// digits) and the button that redeems it. A redeemed code says so and goes
// back to where the screen was opened, whose account values are read again
// there; a refused code says why and may be edited and tried again.
//
// Opened by the personal centre's "conversion" for a logged-in user. The
// form (TextFieldForm) sends one code at a time and is usable again after
// every answer. User-interface thread only.
#pragma once

#include "screens/common/TextFieldForm.h"
#include "ui/BaseScreen.h"

#include "stage/EditBox.h"

class ConversionScreen : public BaseScreen, public stage::EditBoxDelegate {
public:
    // The service's codes are at most this long.
    static constexpr int kMaxCodeLength = 32;

    ConversionScreen();
    ~ConversionScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void clear() override;
    void call(const std::string& data, const std::string& tag) override;

    // The redeem button: checks the code and sends it, unless one is out.
    void conversion() { form.confirm(); }

    void editBoxEditingDidBegin(stage::EditBox*) override {}
    void editBoxEditingDidEnd(stage::EditBox*) override {}
    void editBoxTextChanged(stage::EditBox*, const std::string&) override {}
    void editBoxReturn(stage::EditBox*) override {}

    const TextFieldForm& getForm() const { return form; }
    // True while a code is out and its answer has not come.
    bool isRedeemPending() const { return !form.getGate().isOpen(); }

private:
    TextFieldForm form{this, "ReceiveCodeAward.ashx"};
};
