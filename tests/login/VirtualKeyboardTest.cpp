// The on-screen keyboard over a screen that owns one edit box: the two
// layouts, the slide in and out, typing by keys and by the remote's digits,
// the cursor, the length limit, and what the field and its delegate hear.
#include "LoginFixture.h"

#include "ui/MySprite.h"
#include "ui/VirtualKeyboardScreen.h"

#include "stage/EditBox.h"
#include "stage/Label.h"
#include "stage/NineSliceSprite.h"

using logintest::LoginTest;
using stage::KeyCode;

namespace {

// A screen with one field, as a login or nickname dialog has.
class FieldOwner : public Screen, public stage::EditBoxDelegate {
public:
    FieldOwner() : Screen(HOME_PAGE_SCREEN) {}

    bool init() override
    {
        if (!Screen::init())
            return false;
        // The box belongs to this screen through its reference, while the box's delegate points
        // back to the screen.
        box = stage::EditBox::create(stage::Size(595, 88), "");
        if (!box)
            return false;
        box->setPosition(612, 633);
        box->setDelegate(this);
        // The qualified call picks Layer's version, whatever Screen has under the same name.
        stage::Layer::addChild(box.get(), 10);
        return true;
    }

    // Returns a plain pointer: after the local reference ends, the keyboard lives on as a child of
    // this screen. A test that looks at it after closing must hold a reference of its own.
    VirtualKeyboardScreen* openKeyboard()
    {
        stage::RefPtr<VirtualKeyboardScreen> keyboard = VirtualKeyboardScreen::create(box.get());
        if (!keyboard)
            return nullptr;
        addScreen(keyboard.get(), 200);
        return keyboard.get();
    }

    // The three callbacks only record, so a test can check how often each event came and with what
    // text.
    void editBoxEditingDidBegin(stage::EditBox*) override { ++begun; }
    void editBoxEditingDidEnd(stage::EditBox* editBox) override { ended.push_back(editBox->getText()); }
    void editBoxTextChanged(stage::EditBox*, const std::string& text) override { changes.push_back(text); }

    stage::RefPtr<stage::EditBox> box;
    int begun = 0;
    std::vector<std::string> ended;
    std::vector<std::string> changes;
};

// Base of the keyboard tests. The owner pointer is set by show and does not own the screen, so it
// is good only while that screen's scene is kept.
class KeyboardTest : public LoginTest {
protected:
    // A field of this mode and limit, shown, with the keyboard opened and slid in.
    VirtualKeyboardScreen* open(stage::EditBox::InputMode mode, int maxLength, const std::string& text = "")
    {
        owner = show(stage::make<FieldOwner>());
        // The field is set up before the keyboard opens, because the keyboard takes its layout,
        // limit and starting text from it.
        owner->box->setInputMode(mode);
        owner->box->setMaxLength(maxLength);
        owner->box->setText(text);
        VirtualKeyboardScreen* keyboard = owner->openKeyboard();
        EXPECT_NE(keyboard, nullptr);
        // 0.3 s is 18 frames, the same 6 + 12 after which the slide test finds the keyboard at its
        // final position. Keys sent earlier would not be taken.
        advance(0.3);
        return keyboard;
    }

    // The keyboard stays a direct child of the owner until its slide out ends, so this is still
    // true while it is closing.
    bool isOpen() const { return dialogOver(owner, VIRTUAL_KEYBOARD_SCREEN) != nullptr; }

    FieldOwner* owner = nullptr;
};

std::string focusedFlag(Screen* screen)
{
    MyButton* button = screen->getFocusButton();
    return button ? button->getFlag() : "";
}

// Positions are the layout's own numbers, written out by hand.
struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    stage::EditBox::InputMode mode;
    // The full layout has 41 keys: ten digits, 26 letters and five actions. Without the letters 15
    // remain.
    size_t keyCount;
    std::vector<std::pair<int, stage::Vec2>> keys;  // tag -> centre
    // The "done" key is two rows high, so its centre lies between the two lowest rows: (169 + 77)
    // / 2 = 123.
    stage::Vec2 done;
};

class KeyboardLayout : public KeyboardTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(KeyboardLayout, ShowsTheKeysOfTheFieldsModeWithTheFocusOnDone)
{
    const LayoutCase& c = GetParam();
    VirtualKeyboardScreen* keyboard = open(c.mode, 11);
    ASSERT_NE(keyboard, nullptr);
    // The number of touch points stands for the number of keys shown, which catches extra or
    // absent keys that the sampled positions below would not.
    EXPECT_EQ(keyboard->getCanTouchPoints().size(), c.keyCount);
    for (const auto& [tag, centre] : c.keys) {
        MySprite* key = keyboard->getKey(tag);
        ASSERT_NE(key, nullptr) << "tag " << tag;
        EXPECT_EQ(key->getPosition(), centre) << "tag " << tag;
    }
    MySprite* done = keyboard->getKey(VirtualKeyboardScreen::kTagDone);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getPosition(), c.done);
    EXPECT_EQ(focusedFlag(keyboard), "done");
    EXPECT_EQ(keyboard->getScreenId(), VIRTUAL_KEYBOARD_SCREEN);
}

// Tags mean the same key in both layouts, but its place differs: tag 9 is in the first column of
// the digit layout and the middle column of the full one. In the digit layout columns are 142
// apart and rows 92.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeyboardLayout,
    ::testing::Values(
        LayoutCase{"PhoneNumber", stage::EditBox::InputMode::PhoneNumber, 15,
                   {{0, {731, 353}}, {2, {1015, 353}}, {17, {1173, 353}}, {3, {731, 261}}, {25, {1173, 261}},
                    {8, {1015, 169}}, {9, {731, 77}}, {39, {873, 77}}, {40, {1015, 77}}},
                   {1173, 123}},
        LayoutCase{"Numeric", stage::EditBox::InputMode::Numeric, 15, {{0, {731, 353}}, {9, {731, 77}}}, {1173, 123}},
        LayoutCase{"Any", stage::EditBox::InputMode::Any, 41,
                   {{0, {459, 353}}, {4, {551, 261}}, {8, {643, 169}}, {9, {551, 77}}, {10, {822, 353}},
                    {16, {1375, 353}}, {17, {1467, 353}}, {18, {822, 261}}, {25, {1467, 261}}, {26, {822, 169}},
                    {34, {822, 77}}, {38, {1191, 77}}, {39, {1283, 77}}, {40, {1375, 77}}},
                   {1467, 123}},
        LayoutCase{"SingleLine", stage::EditBox::InputMode::SingleLine, 41, {{10, {822, 353}}}, {1467, 123}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(KeyboardCharacterTable, MapsEveryTagToItsTextOrAction)
{
    std::string typed;
    std::vector<std::string> actions;
    // Walks the tags in order. Tag 0 gives "1" and tag 9 gives "0", as on a phone, and letters
    // start at tag 10. Action tags lie between the letters, such as 17 for "down" and 25 for
    // "delete", so a letter's tag is not simply 10 plus its place in the alphabet.
    for (int tag = 0; tag < VirtualKeyboardScreen::kKeyCount; ++tag) {
        if (VirtualKeyboardScreen::isActionTag(tag))
            actions.push_back(VirtualKeyboardScreen::keyText(tag));
        else
            typed += VirtualKeyboardScreen::keyText(tag);
    }
    EXPECT_EQ(typed, "1234567890abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(actions, (std::vector<std::string>{"down", "delete", "done", "left", "right"}));
    // Tags just outside 0 to 40 give an empty string, not null; EXPECT_STREQ would tell the two
    // apart.
    EXPECT_STREQ(VirtualKeyboardScreen::keyText(-1), "");
    EXPECT_STREQ(VirtualKeyboardScreen::keyText(41), "");
}

TEST_F(KeyboardTest, SlidesUpFromBelowAndTakesKeysOnlyOnceInPlace)
{
    owner = show(stage::make<FieldOwner>());
    owner->box->setInputMode(stage::EditBox::InputMode::PhoneNumber);
    VirtualKeyboardScreen* keyboard = owner->openKeyboard();
    ASSERT_NE(keyboard, nullptr);
    // No frame has run since opening, so this is the exact starting position. The owner has
    // already lost its input and its focus frame, and the field has reported that editing began.
    EXPECT_EQ(keyboard->getPositionY(), -VirtualKeyboardScreen::kSlideDistance);
    EXPECT_FALSE(keyboard->isKeyboardEnabled());
    EXPECT_FALSE(owner->isKeyboardEnabled());
    EXPECT_FALSE(owner->isTouchEnabled());
    EXPECT_EQ(owner->getFocus()->getOpacity(), 0);
    EXPECT_EQ(owner->begun, 1);

    // 6 frames are 0.1 s, partway through the slide, so both bounds are strict. The 12 frames of
    // the next advance finish it.
    frames(6);
    EXPECT_GT(keyboard->getPositionY(), -VirtualKeyboardScreen::kSlideDistance);
    EXPECT_LT(keyboard->getPositionY(), 0);
    advance(0.2);
    EXPECT_EQ(keyboard->getPositionY(), 0);
    EXPECT_TRUE(keyboard->isKeyboardEnabled());
    typeDigits("7");
    EXPECT_EQ(keyboard->getText(), "7");
}

TEST_F(KeyboardTest, RemoteDigitsTypeTheirDigit)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::PhoneNumber, 11);
    pressKey(KeyCode::Digit0);
    pressKey(KeyCode::Digit5);
    pressKey(KeyCode::Digit9);
    pressKey(KeyCode::Digit1);
    // The leading zero stays, because the content is text and not a number.
    EXPECT_EQ(keyboard->getText(), "0591");
    EXPECT_EQ(keyboard->getCursorIndex(), 4);
}

TEST_F(KeyboardTest, TheFocusedKeyTypesOnOk)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::PhoneNumber, 11);
    // Left of the two-row "done" key lies "9" (both overlap it; the upper one wins).
    pressKey(KeyCode::Left);
    EXPECT_EQ(focusedFlag(keyboard), "9");
    pressKey(KeyCode::Enter);
    // Enter leaves the focus on "9", so Up starts from there and reaches the key one row higher.
    pressKey(KeyCode::Up);
    EXPECT_EQ(focusedFlag(keyboard), "6");
    pressKey(KeyCode::Enter);
    EXPECT_EQ(keyboard->getText(), "96");
}

TEST_F(KeyboardTest, InsertsAtTheCursorAfterMovingLeft)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::Any, 20);
    keyboard->addInputChar(10);  // a
    keyboard->addInputChar(11);  // b
    keyboard->addInputChar(12);  // c
    // Two steps left from the end of "abc" put the cursor at 1. Inserting there gives "adbc" with
    // the cursor after the new letter, at 2, and deleting takes the letter left of the cursor,
    // which is "d" again.
    keyboard->leftMoveCursor();
    keyboard->leftMoveCursor();
    keyboard->addInputChar(13);  // d
    EXPECT_EQ(keyboard->getText(), "adbc");
    EXPECT_EQ(keyboard->getCursorIndex(), 2);
    keyboard->deleteInputChar();
    EXPECT_EQ(keyboard->getText(), "abc");
    EXPECT_EQ(keyboard->getCursorIndex(), 1);
    // From 1 the cursor goes to 2 and 3; the third step is ignored at the end of the text.
    keyboard->rightMoveCursor();
    keyboard->rightMoveCursor();
    keyboard->rightMoveCursor();
    EXPECT_EQ(keyboard->getCursorIndex(), 3);
    // Actions are not characters: a tag of an action types nothing.
    keyboard->addInputChar(VirtualKeyboardScreen::kTagDone);
    keyboard->addInputChar(99);
    EXPECT_EQ(keyboard->getText(), "abc");
}

TEST_F(KeyboardTest, CursorMovesAndDeleteBeyondTheEndsDoNothing)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::Any, 20);
    // First on an empty text, where all three calls must leave the cursor at 0.
    keyboard->deleteInputChar();
    keyboard->leftMoveCursor();
    keyboard->rightMoveCursor();
    EXPECT_EQ(keyboard->getText(), "");
    EXPECT_EQ(keyboard->getCursorIndex(), 0);
    keyboard->addInputChar(0);
    // The second step left finds the cursor at 0 already. Deleting there removes nothing, since no
    // character lies to its left; the "1" to its right stays.
    keyboard->leftMoveCursor();
    keyboard->leftMoveCursor();
    keyboard->deleteInputChar();
    EXPECT_EQ(keyboard->getText(), "1");
    EXPECT_EQ(keyboard->getCursorIndex(), 0);
}

TEST_F(KeyboardTest, TheFieldsLimitHolds)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::PhoneNumber, 11);
    EXPECT_EQ(keyboard->getMaxLength(), 11);
    // Twelve digits for a limit of eleven: the last one, 9, is dropped and does not replace an
    // earlier digit.
    typeDigits("138001380009");
    EXPECT_EQ(keyboard->getText(), "13800138000");
    EXPECT_EQ(keyboard->getCursorIndex(), 11);
}

TEST_F(KeyboardTest, AFieldWithoutLimitKeepsTheKeyboardsOwn)
{
    // A limit of 0 on the field means none, and the keyboard then applies its own 20, so five of
    // the 25 presses have no effect.
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::Any, 0);
    EXPECT_EQ(keyboard->getMaxLength(), 20);
    for (int i = 0; i < 25; ++i)
        keyboard->addInputChar(10);
    EXPECT_EQ(keyboard->getText(), std::string(20, 'a'));
}

TEST_F(KeyboardTest, StartsFromTheFieldsTextWithTheCursorAtItsEnd)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::PhoneNumber, 11, "138");
    EXPECT_EQ(keyboard->getText(), "138");
    EXPECT_EQ(keyboard->getCursorIndex(), 3);
    EXPECT_EQ(keyboard->getTextLabel()->getString(), "138");
}

TEST_F(KeyboardTest, MovesAndDeletesWholeCharactersOfATextThatIsNotAscii)
{
    // A nickname the service gave: two Chinese characters and two digits.
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::Any, 8, "玩家80");
    // The cursor index counts bytes: two Chinese characters of three bytes each in UTF-8 and two
    // digits make 8. Moves still go by whole characters, so the steps left give 7, 6 and then 3.
    EXPECT_EQ(keyboard->getCursorIndex(), 8);
    keyboard->leftMoveCursor();
    keyboard->leftMoveCursor();
    EXPECT_EQ(keyboard->getCursorIndex(), 6);
    keyboard->leftMoveCursor();
    EXPECT_EQ(keyboard->getCursorIndex(), 3);
    keyboard->addInputChar(10);
    EXPECT_EQ(keyboard->getText(), "玩a家80");
    // The cursor stands at 4 after the inserted letter; this step crosses a three-byte character
    // to 7, and the delete removes all three bytes. Removing only one would leave broken UTF-8.
    keyboard->rightMoveCursor();
    keyboard->deleteInputChar();
    EXPECT_EQ(keyboard->getText(), "玩a80");
    // The limit counts characters, as the field does: 5 of 8 are used.
    for (int i = 0; i < 5; ++i)
        keyboard->addInputChar(0);
    // Eight characters in ten bytes: the fifth press is refused by the character limit, while a
    // limit in bytes would have stopped the typing earlier.
    EXPECT_EQ(keyboard->getText(), "玩a111180");
}

TEST_F(KeyboardTest, TheCursorStandsAfterTheTextLeftOfIt)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::Any, 20);
    // With no text the cursor stands exactly at 960, the centre of the text line.
    EXPECT_EQ(keyboard->getCursor()->getPositionX(), 960);
    for (int tag : {10, 11, 12, 13})
        keyboard->addInputChar(tag);
    float textWidth = keyboard->getTextLabel()->getContentSize().width;
    ASSERT_GT(textWidth, 0);
    float atEnd = keyboard->getCursor()->getPositionX();
    // The text is centred on 960, so its ends lie half its width to either side, and the cursor
    // sits 1 further left. A width of 80 would give 999 at the end and 919 at the start.
    EXPECT_NEAR(atEnd, 960 + textWidth / 2 - 1, 1.0);
    keyboard->leftMoveCursor();
    float oneLeft = keyboard->getCursor()->getPositionX();
    EXPECT_LT(oneLeft, atEnd);
    // Three more steps, four in all for four characters, bring the cursor to the start of the
    // text.
    keyboard->leftMoveCursor();
    keyboard->leftMoveCursor();
    keyboard->leftMoveCursor();
    EXPECT_NEAR(keyboard->getCursor()->getPositionX(), 960 - textWidth / 2 - 1, 1.0);
}

struct CloseCase {
    const char* name;
    std::vector<KeyCode> keys;  // after typing "42"
};

class KeyboardClosing : public KeyboardTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(KeyboardClosing, WritesTheTextBackAndTellsTheDelegateAfterSlidingOut)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::PhoneNumber, 11);
    // Closing takes the keyboard off its owner, so this reference keeps it alive for the checks
    // made after the slide.
    stage::RefPtr<VirtualKeyboardScreen> held(keyboard);
    typeDigits("42");
    pressKeys(GetParam().keys);
    // pressKey lets its 0.2 s pass before the key and runs one frame after it, so the slide out
    // has only just begun here.
    EXPECT_TRUE(keyboard->isClosing());
    // Still sliding: the field has not heard anything yet.
    EXPECT_TRUE(owner->ended.empty());
    EXPECT_TRUE(isOpen());
    advance(0.3);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(keyboard->getPositionY(), -VirtualKeyboardScreen::kSlideDistance);
    EXPECT_EQ(owner->box->getText(), "42");
    EXPECT_EQ(owner->ended, std::vector<std::string>{"42"});
    // A single change with the whole text: the field is written once at closing, not at each typed
    // digit.
    EXPECT_EQ(owner->changes, std::vector<std::string>{"42"});
    EXPECT_FALSE(owner->box->isEditing());
    // The owner has its input back.
    EXPECT_TRUE(owner->isKeyboardEnabled());
    EXPECT_TRUE(owner->isTouchEnabled());
    EXPECT_TRUE(owner->isUpdateScheduled());
    EXPECT_EQ(owner->getFocus()->getOpacity(), 255);
}

// Every case ends in the same state. "Done" needs only Enter because the focus starts on that key,
// and Back works without moving the focus.
INSTANTIATE_TEST_SUITE_P(
    Ways, KeyboardClosing,
    ::testing::Values(CloseCase{"Done", {KeyCode::Enter}},
                      // From "done" up to "delete" and "down".
                      CloseCase{"Down", {KeyCode::Up, KeyCode::Up, KeyCode::Enter}},
                      CloseCase{"Back", {KeyCode::Back}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(KeyboardTest, ASecondCloseWhileSlidingOutChangesNothing)
{
    VirtualKeyboardScreen* keyboard = open(stage::EditBox::InputMode::PhoneNumber, 11);
    stage::RefPtr<VirtualKeyboardScreen> held(keyboard);
    typeDigits("5");
    // Called directly, not through pressKey, whose 0.2 s between keys would let the slide advance.
    // The second back must not report the end twice, and the digit must not turn the text into
    // "51".
    keyboard->back();
    keyboard->back();
    keyboard->numberKeyPressed(KeyCode::Digit1);
    advance(0.5);
    EXPECT_EQ(owner->ended, std::vector<std::string>{"5"});
    EXPECT_EQ(owner->box->getText(), "5");
}

TEST_F(KeyboardTest, CannotBeBuiltWithoutAField)
{
    // openKeyboard relies on this null result and passes it on without adding a child.
    EXPECT_EQ(VirtualKeyboardScreen::create(nullptr), nullptr);
}

}  // namespace
