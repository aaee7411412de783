// The text field with the on-screen keyboard and its confirm button, on a
// redeem form against the service started in process with a phone account:
// the letter keyboard typed through with the remote, the confirm sending once,
// and every kind of answer leaving the form usable again.
#include "../HomeFixture.h"

#include "FaultTable.h"

#include "app/Globe.h"
#include "screens/common/TextFieldForm.h"
#include "screens/home/ErrorHintScreen.h"
#include "ui/BaseScreen.h"
#include "ui/MySprite.h"
#include "ui/VirtualKeyboardScreen.h"

#include <cctype>
#include <cmath>

using namespace hometest;

namespace {

// Letters and digits only: what the keyboard can type, and all a code is.
std::string lettersAndDigitsOnly(const std::string& text)
{
    for (char c : text) {
        // The cast is needed because isalnum has undefined behaviour for negative values, and the
        // bytes of Chinese text are negative wherever char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return "only letters and digits";
    }
    // An empty result means the text may be sent. Empty input also ends up here, so it is the form
    // that has to refuse it, with its own toast.
    return "";
}

// The redeem form as its screen will hold it.
class RedeemForm : public BaseScreen, public stage::EditBoxDelegate {
public:
    explicit RedeemForm(int maxLength = 32) : BaseScreen(CONVERSION_SCREEN), maxLength(maxLength) {}

    // The member form is declared before maxLength and so is constructed first. The length is
    // therefore read only here, once the constructor has given it a value.
    bool init() override
    {
        if (!BaseScreen::init())
            return false;
        // The form gets this object a second time as the edit box's delegate, which is how
        // editBoxEditingDidEnd comes to be called. The lambda sends the request, and
        // lettersAndDigitsOnly checks the text before that.
        return form.build({"inputCode", "conversion", "FeedBackScreen/a031_btn.png", TextId::RedeemCodePrompt,
                           maxLength, TextId::RedeemCodeEmpty,
                           [](NetHander& net, const std::string& text) { net.getReceiveCodeAward(text); },
                           lettersAndDigitsOnly},
                          this);
    }

    void update(float dt) override
    {
        Screen::update(dt);
        for (MyButton* button : canTouchPoints) {
            // Presses reach the form by flag: "inputCode" for the field, "conversion" for the
            // button. Returning after the first one means an update handles at most one press and
            // does not walk canTouchPoints any further once handlePress has run.
            if (button->isPress()) {
                form.handlePress(button->getFlag());
                return;
            }
        }
    }

    void call(const std::string& data, const std::string& tag) override
    {
        Screen::call(data, tag);
        // Only an accepted answer counts. A refused code, an unreadable body and a cut connection
        // all leave the counter at 0.
        if (form.isAccepted(data, tag))
            ++accepted;
    }

    void editBoxEditingDidEnd(stage::EditBox*) override { ++editingEnded; }

    TextFieldForm form{this, "ReceiveCodeAward.ashx"};
    int maxLength;
    int accepted = 0;
    int editingEnded = 0;
};

class TextFieldFormTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        makePhoneAccount(kPhone);
        NetHander::userId = kPhone;
        // Cleared last, so that whatever the set-up recorded is gone and a test can expect an
        // empty trace until its own form does something.
        m_trace.clear();
    }

    // The returned pointer does not own the form. The local references end with this function and
    // the running scene keeps the form alive, so don't use the pointer after director().reset() or
    // after showing another form.
    RedeemForm* showForm(int maxLength = 32)
    {
        stage::RefPtr<RedeemForm> form = stage::make<RedeemForm>(maxLength);
        EXPECT_TRUE(form->init());
        stage::RefPtr<stage::Scene> scene = stage::Scene::create();
        scene->addChild(form.get());
        director().runWithScene(scene.get());
        frames(2);
        return form.get();
    }

    // Null when no keyboard is open over the screen; the tests rely on that to see that it has
    // closed.
    static VirtualKeyboardScreen* keyboardOver(Screen* screen)
    {
        return dynamic_cast<VirtualKeyboardScreen*>(dialogOver(screen, VIRTUAL_KEYBOARD_SCREEN));
    }

    static stage::Vec2 centreOf(const MyButton* button)
    {
        const stage::Rect& rect = button->getPressedRect();
        return stage::Vec2(rect.getMidX(), rect.getMidY());
    }

    // Walks the keyboard's focus to the key with `tag` with the remote's
    // arrows (across, then up or down) and presses OK on it.
    void pressKeyboardKey(VirtualKeyboardScreen* keyboard, int tag)
    {
        MySprite* target = keyboard->getKey(tag);
        ASSERT_NE(target, nullptr) << tag;
        // Each round reads the focus afresh and makes one move, so the route follows whatever key
        // the keyboard really went to. The limit of 20 moves turns a focus that circles or sticks
        // into a failure instead of an endless loop.
        for (int moves = 0; keyboard->getFocusButton() != target; ++moves) {
            ASSERT_LT(moves, 20) << "the focus does not reach key " << tag;
            MyButton* focused = keyboard->getFocusButton();
            ASSERT_NE(focused, nullptr);
            const stage::Vec2 from = centreOf(focused);
            const stage::Vec2 to = centreOf(target);
            // Centres within 5 units of each other count as the same column: from x 100 to x 103
            // the walk goes on vertically, to x 160 it presses Right first. The y axis points up,
            // so a smaller y means Down.
            if (std::fabs(to.x - from.x) > 5)
                pressKey(to.x < from.x ? stage::KeyCode::Left : stage::KeyCode::Right);
            else
                pressKey(to.y < from.y ? stage::KeyCode::Down : stage::KeyCode::Up);
        }
        pressKey(stage::KeyCode::Enter);
    }

    void typeOnKeyboard(VirtualKeyboardScreen* keyboard, const std::string& text)
    {
        for (char c : text) {
            int tag = -1;
            // Looks up the tag whose key types this one character. Action keys are skipped because
            // they type nothing, and a character without a key leaves the tag at -1, which the
            // assertion below reports.
            for (int t = 0; t < VirtualKeyboardScreen::kKeyCount; ++t) {
                if (!VirtualKeyboardScreen::isActionTag(t) && VirtualKeyboardScreen::keyText(t) == std::string(1, c))
                    tag = t;
            }
            ASSERT_GE(tag, 0) << c;
            pressKeyboardKey(keyboard, tag);
        }
    }

    // The form's field focused, OK, and the keyboard in place.
    VirtualKeyboardScreen* openKeyboard(RedeemForm* form)
    {
        form->changeFocus(form->form.getField());
        frames(1);
        pressKey(stage::KeyCode::Enter);
        VirtualKeyboardScreen* keyboard = keyboardOver(form);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. Callers have to check the pointer before using it.
        EXPECT_NE(keyboard, nullptr);
        advance(0.5);
        return keyboard;
    }

    size_t redeemsSent() const { return sentUrls("ReceiveCodeAward.ashx").size(); }
};

TEST_F(TextFieldFormTest, TheFieldAndButtonStandWhereTheFormsPutThem)
{
    RedeemForm* form = showForm();
    MySprite* field = form->form.getField();
    MySprite* confirm = form->form.getConfirmButton();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(field->getPosition(), stage::Vec2(611, 543));
    EXPECT_EQ(field->getFactRect().size, stage::Size(595, 88));
    EXPECT_EQ(field->getFlag(), "inputCode");
    EXPECT_EQ(field->getFocusType(), 1);
    EXPECT_EQ(field->getSelectedScale(), 1.0f);
    EXPECT_EQ(confirm->getPosition(), stage::Vec2(611, 353));
    EXPECT_EQ(confirm->getFlag(), "conversion");
    EXPECT_EQ(confirm->getFocusType(), 2);
    stage::EditBox* box = form->form.getEditBox();
    // Over the field on the screen, carried by it.
    EXPECT_EQ(box->getParent(), field);
    // The box is a child of the field, so its own position is relative to the field and has to be
    // converted before it can be compared with screen coordinates.
    EXPECT_EQ(field->convertToWorldSpace(box->getPosition()), stage::Vec2(611, 543));
    EXPECT_EQ(box->getPlaceholder(), "请输入兑换码:");
    EXPECT_EQ(box->getMaxLength(), 32);
    EXPECT_EQ(form->getFocusButton(), field);
    EXPECT_TRUE(m_trace.requestTags().empty());
}

TEST_F(TextFieldFormTest, TheLetterKeyboardTypesACodeThatIsRedeemedOnce)
{
    RedeemForm* form = showForm();
    VirtualKeyboardScreen* keyboard = openKeyboard(form);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->getLocalZOrder(), VirtualKeyboardScreen::kZOrder);
    // A text field gets the letter layout, the focus on "done".
    EXPECT_NE(keyboard->getKey(10), nullptr);
    EXPECT_EQ(keyboard->getFocusButton(), keyboard->getKey(VirtualKeyboardScreen::kTagDone));
    // The form takes no input while the keyboard is up.
    EXPECT_FALSE(form->isKeyboardEnabled());

    typeOnKeyboard(keyboard, "welcome888");
    EXPECT_EQ(keyboard->getText(), "welcome888");
    // While typing, the text lives in the keyboard alone; the form's field receives it when "done"
    // is pressed.
    EXPECT_EQ(form->form.getText(), "");
    pressKeyboardKey(keyboard, VirtualKeyboardScreen::kTagDone);
    advance(0.5);
    EXPECT_EQ(keyboardOver(form), nullptr);
    EXPECT_TRUE(form->isKeyboardEnabled());
    EXPECT_EQ(form->form.getText(), "welcome888");
    EXPECT_EQ(form->editingEnded, 1);

    // Down to the button, OK; a second confirm while the first is out does nothing.
    pressKey(stage::KeyCode::Down);
    ASSERT_EQ(form->getFocusButton(), form->form.getConfirmButton());
    // The answer is held back so that the second confirm surely arrives while the first request is
    // still out. Without the hold, a quick answer could reopen the gate and a second request would
    // be correct.
    holdRequests("ReceiveCodeAward.ashx");
    pressKey(stage::KeyCode::Enter);
    form->form.confirm();
    frames(2);
    EXPECT_FALSE(form->form.getGate().isOpen());
    releaseHeldRequests();
    ASSERT_TRUE(runUntil([form] { return form->form.getGate().isOpen(); }));
    EXPECT_EQ(redeemsSent(), 1u);
    EXPECT_EQ(queryValue(sentUrls("ReceiveCodeAward.ashx").at(0), "VerifyCode"), "welcome888");
    EXPECT_EQ(form->accepted, 1);
}

TEST_F(TextFieldFormTest, AnEmptyOrRefusedTextIsToldAndSendsNothing)
{
    RedeemForm* form = showForm();
    form->form.confirm();
    EXPECT_EQ(m_trace.toasts(), (std::vector<std::string>{"兑换码不能为空！"}));

    // Text that did not come from the keyboard: the caller's check refuses it
    // before it could change the request.
    form->form.getEditBox()->setText("a&VerifyCode=b");
    form->form.confirm();
    frames(2);
    EXPECT_EQ(m_trace.toasts().back(), "only letters and digits");
    EXPECT_EQ(redeemsSent(), 0u);
    EXPECT_TRUE(form->form.getGate().isOpen());
}

TEST_F(TextFieldFormTest, EveryAnswerLeavesTheFormUsableAgain)
{
    struct Case {
        const char* name;
        const char* code;
        // 0 none, 1 garbage body, 2 cut connection
        int fault;
        const char* toast;
        bool errorDialog;
        int accepted;
    };
    // The order matters: "nimbarra2024" is accepted in one row and refused as already redeemed in
    // the next, since the service keeps its state across the loop.
    const Case cases[] = {
        {"unknown code", "nosuchcode", 0, "兑换码无效", false, 0},
        {"expired code", "summer2020", 0, "兑换码已过期", false, 0},
        {"unreadable answer", "nosuchcode", 1, "服务器返回异常，请稍后再试。", false, 0},
        {"failed request", "nosuchcode", 2, nullptr, true, 0},
        {"accepted", "nimbarra2024", 0, nullptr, false, 1},
        {"the same code again", "nimbarra2024", 0, "您已兑换过该兑换码", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearFaults();
        if (c.fault) {
            nimbarra::service::Fault fault;
            fault.garbage = c.fault == 1;
            fault.cut = c.fault == 2;
            // The fault is spent on the first request, so the follow-up confirm of the same case
            // gets a normal answer.
            fault.remaining = 1;
            service().setFault("ReceiveCodeAward.ashx", fault);
        }
        m_trace.clear();
        RedeemForm* form = showForm();
        // The expectations are relative to this count, so requests sent by earlier cases don't
        // disturb them.
        const size_t before = redeemsSent();
        form->form.getEditBox()->setText(c.code);
        form->form.confirm();
        ASSERT_TRUE(runUntil([form] { return form->form.getGate().isOpen(); }));
        frames(2);
        EXPECT_EQ(redeemsSent(), before + 1);
        EXPECT_EQ(form->accepted, c.accepted);
        if (c.toast)
            EXPECT_EQ(m_trace.toasts(), (std::vector<std::string>{c.toast}));
        else
            EXPECT_TRUE(m_trace.toasts().empty());
        EXPECT_EQ(dialogOver(form, ERROR_HINT_SCREEN) != nullptr, c.errorDialog);
        // Usable again at once: the next confirm goes out.
        if (!c.errorDialog) {
            // An unknown code is used for the follow-up, so that it sends a request without
            // redeeming anything. The cut connection is left out because its error dialog still
            // stands over the form.
            form->form.getEditBox()->setText("nosuchcode");
            form->form.confirm();
            ASSERT_TRUE(runUntil([form] { return form->form.getGate().isOpen(); }));
            EXPECT_EQ(redeemsSent(), before + 2);
        }
        director().reset();
    }
}

TEST_F(TextFieldFormTest, TheKeyboardStopsAtTheFieldsLength)
{
    for (int maxLength : {8, 32}) {
        SCOPED_TRACE(maxLength);
        RedeemForm* form = showForm(maxLength);
        VirtualKeyboardScreen* keyboard = openKeyboard(form);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->getMaxLength(), maxLength);
        // Cycles through the key tags 10 to 16 and offers three characters too many: for a length
        // of 8, eleven are offered and the last three must be dropped.
        for (int i = 0; i < maxLength + 3; ++i)
            keyboard->addInputChar(10 + i % 7);
        EXPECT_EQ(int(keyboard->getText().size()), maxLength);
        // Leaving with back() also hands the typed text to the field, as the size check below
        // shows.
        keyboard->back();
        advance(0.5);
        EXPECT_EQ(int(form->form.getText().size()), maxLength);
        director().reset();
        // The clock starts again with the director: so does the key filter.
        Screen::s_keyIntervalTime = 0;
    }
}

}  // namespace
