// The redeem screen: its form, the letter keyboard, codes that are redeemed,
// refused for their reasons, and codes with characters that delimit URLs.
#include "StoreFixture.h"

#include "app/Texts.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/MyCenterLayer.h"
#include "screens/store/ConversionScreen.h"
#include "ui/MySprite.h"
#include "ui/VirtualKeyboardScreen.h"

#include "FaultTable.h"
#include "Service.h"

#include "stage/EditBox.h"

using namespace storetest;

namespace {

// Drives the redeem screen with key presses and compares three views of the result: the toasts
// shown, the request URLs sent and the diamond balance. openRedeem() reaches the screen through
// the personal centre, and redeem() enters a code and runs the frames in which the answer is
// handled. A refusal leaves the same screen running, while success returns to a home page whose
// user data has to load before its balance can be read.
const char* const kRedeemed = "兑换成功！";

}  // namespace

class ConversionScreenTest : public StoreTest {
protected:
    // The redeem screen from the personal centre's "conversion".
    ConversionScreen* openRedeem(HomePageScreen* home)
    {
        // Passes a failed home page on as null, so the caller's ASSERT_NE stops the test.
        if (!home)
            return nullptr;
        pressCentreEntry(home, "conversion");
        EXPECT_TRUE(runUntil([this] { return running<ConversionScreen>() != nullptr; }));
        return running<ConversionScreen>();
    }
    // Types `code` into the field and presses the redeem button, as the remote does.
    void redeem(ConversionScreen* screen, const std::string& code)
    {
        // Sets the text directly, bypassing the on-screen keyboard. Callers check toasts and the
        // pending state right after this method, so its last two frames must be enough for an
        // answer that is not held back.
        screen->getForm().getEditBox()->setText(code);
        screen->changeFocus(screen->getForm().getConfirmButton());
        frames(1);
        pressKey(stage::KeyCode::Enter);
        frames(2);
    }
};

TEST_F(ConversionScreenTest, TheFormTakesAThirtyTwoCharacterCodeFromTheLetterKeyboard)
{
    ConversionScreen* screen = openRedeem(openHomeAs(kPhone));
    ASSERT_NE(screen, nullptr);
    const TextFieldForm& form = screen->getForm();
    EXPECT_EQ(screen->getFocusButton(), form.getField());
    EXPECT_EQ(form.getField()->getFlag(), "inputCode");
    EXPECT_EQ(form.getField()->getPosition(), stage::Vec2(611, 543));
    EXPECT_EQ(form.getConfirmButton()->getFlag(), "conversion");
    EXPECT_EQ(form.getConfirmButton()->getPosition(), stage::Vec2(611, 353));
    EXPECT_EQ(form.getEditBox()->getMaxLength(), 32);
    EXPECT_EQ(form.getEditBox()->getPlaceholder(), Texts::display(TextId::RedeemCodePrompt));

    // OK on the field: the keyboard with its digit and letter blocks.
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([&] { return dialogOver(screen, VIRTUAL_KEYBOARD_SCREEN) != nullptr; }));
    auto* keyboard = dynamic_cast<VirtualKeyboardScreen*>(dialogOver(screen, VIRTUAL_KEYBOARD_SCREEN));
    ASSERT_NE(keyboard, nullptr);
    advance(0.5);
    EXPECT_NE(keyboard->getKey(10), nullptr) << "the letter a";
    EXPECT_NE(keyboard->getKey(38), nullptr) << "the letter z";
    // Types 40 characters by cycling through keys 10 to 16, the letters a to g. The field keeps 32
    // of them: four full rounds make 28, and "abcd" fills the rest.
    for (int i = 0; i < 40; ++i)
        keyboard->addInputChar(10 + i % 7);
    EXPECT_EQ(keyboard->getText().size(), 32u) << "the field's limit";
    keyboard->back();
    ASSERT_TRUE(runUntil([&] { return dialogOver(screen, VIRTUAL_KEYBOARD_SCREEN) == nullptr; }));
    EXPECT_EQ(form.getEditBox()->getText(), std::string("abcdefgabcdefgabcdefgabcdefgabcd"));
}

TEST_F(ConversionScreenTest, CodesAreRefusedForTheirReasonsUntilOneIsRedeemed)
{
    HomePageScreen* home = openHomeAs(kPhone);
    ASSERT_NE(home, nullptr);
    // Taken before any code is sent, so the checks below measure the change and do not depend on
    // the account's starting balance.
    const int before = HomePageScreen::s_userData.diamond;
    ConversionScreen* screen = openRedeem(home);
    ASSERT_NE(screen, nullptr);

    const struct {
        const char* code;
        const char* toast;
        // Whether the code leads to a request; the empty one is refused on the screen itself.
        bool sent;
    } refused[] = {
        {"", "兑换码不能为空！", false},
        {"summer2020", "兑换码已过期", true},
        {"nosuchcode", "兑换码无效", true},
        // Delimiters stay inside the code: the service reads one unknown code,
        // not a broken request or a parameter of its own.
        {"welcome888&UserId=1#x%2", "兑换码无效", true},
        {"welcome 888", "兑换码无效", true},
    };
    int sent = 0;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.code);
        m_trace.clear();
        redeem(screen, c.code);
        // The list of sent URLs is not emptied by m_trace.clear(), so the expected number
        // accumulates over the cases: 0, 1, 2, 3, 4.
        sent += c.sent;
        EXPECT_EQ(int(sentUrls("ReceiveCodeAward.ashx").size()), sent);
        EXPECT_EQ(m_trace.toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(running<ConversionScreen>(), screen) << "the user may edit the code and try again";
        EXPECT_FALSE(screen->isRedeemPending());
    }
    // Index 2 is the code with the delimiters: the empty code sent nothing, and "summer2020" and
    // "nosuchcode" took 0 and 1.
    const std::string odd = sentUrls("ReceiveCodeAward.ashx")[2];
    // The value is compared in its encoded form. The percent sign is escaped too, so the trailing
    // "%2" becomes "%252", and the "UserId=1" inside the code does not replace the real UserId
    // checked next.
    EXPECT_EQ(queryValue(odd, "VerifyCode"), "welcome888%26UserId%3D1%23x%252");
    EXPECT_EQ(queryValue(odd, "UserId"), kPhone);

    m_trace.clear();
    redeem(screen, "welcome888");
    EXPECT_EQ(toastCount(kRedeemed), 1);
    HomePageScreen* back = nullptr;
    // The running home page is looked up afresh each time, and its data must have loaded before
    // the new balance of 88 more can be compared.
    ASSERT_TRUE(runUntil([&] {
        back = running<HomePageScreen>();
        return back && back->isUserDataLoaded();
    }));
    EXPECT_EQ(HomePageScreen::s_userData.diamond, before + 88);
    EXPECT_EQ(back->getDiamondLabel()->getString(), std::to_string(before + 88));
    ASSERT_TRUE(waitForLayer(back));
    EXPECT_EQ(focused()->getFlag(), "conversion") << "back where the screen was opened";

    // The same code again.
    screen = openRedeem(back);
    ASSERT_NE(screen, nullptr);
    m_trace.clear();
    // Upper case counts as the same code, so it is refused as already redeemed. The balance is
    // then read at the service, where it must still show a single award of 88.
    redeem(screen, "WELCOME888");
    EXPECT_EQ(m_trace.toasts(), std::vector<std::string>{"您已兑换过该兑换码"});
    EXPECT_EQ(accountAtService(kPhone)["Diamond"].asInt(), before + 88);
}

TEST_F(ConversionScreenTest, OneCodeIsOutAtATimeAndEveryAnswerFreesTheButton)
{
    ConversionScreen* screen = openRedeem(openHomeAs(kPhone));
    ASSERT_NE(screen, nullptr);
    // Holding the answer back keeps the first request pending, so the second press falls into that
    // time and must send nothing.
    holdRequests("ReceiveCodeAward.ashx");
    redeem(screen, "nosuchcode");
    redeem(screen, "nosuchcode");
    EXPECT_EQ(sentUrls("ReceiveCodeAward.ashx").size(), 1u);
    EXPECT_TRUE(screen->isRedeemPending());
    releaseHeldRequests();
    frames(3);
    EXPECT_FALSE(screen->isRedeemPending());

    // An answer that cannot be read frees the button too, and says so.
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    service().setFault("ReceiveCodeAward.ashx", garbage);
    m_trace.clear();
    redeem(screen, "nosuchcode");
    EXPECT_EQ(m_trace.toasts(), std::vector<std::string>{"服务器返回异常，请稍后再试。"});
    EXPECT_FALSE(screen->isRedeemPending());
    redeem(screen, "nosuchcode");
    // Three requests in total: the held one, the one answered with garbage and this last one,
    // which could go out because the button was free again. The press made during the hold is not
    // among them.
    EXPECT_EQ(sentUrls("ReceiveCodeAward.ashx").size(), 3u);
}
