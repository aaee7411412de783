/*
 * Builds one of two key layouts, edits a private string through key tags, and copies that string
 * into the edit box when the panel has slid out. While the panel is at rest, update() looks for a
 * pressed key and handleKey() passes its tag to an editing method. The editing methods keep text
 * and cursorIndex in step and then redraw through showText() or updateCursorPosition(). Closing
 * runs from back() through the slide to finishClosing(), and the closing flag stops input from
 * being handled in between.
 */
#include "ui/VirtualKeyboardScreen.h"

#include "ui/MySprite.h"

#include "stage/Blink.h"
#include "stage/CallFunc.h"
#include "stage/Ease.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Move.h"
#include "stage/RepeatForever.h"
#include "stage/Sequence.h"

#include <array>

namespace {

// Tag -> what the key types (or the name of its action).
const std::array<const char*, VirtualKeyboardScreen::kKeyCount> kKeyTexts = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",                     // 0-9
    "a", "b", "c", "d", "e", "f", "g", "down",                            // 10-17
    "h", "i", "j", "k", "l", "m", "n", "delete",                          // 18-25
    "o", "p", "q", "r", "s", "t", "u", "done",                            // 26-33
    "v", "w", "x", "y", "z", "left", "right",                             // 34-40
};

constexpr float kCentreX = 960;
constexpr float kTextY = 480;
// Both labels get this spacing, and updateCursorPosition() takes half of it off again to place the
// cursor inside the gap between two characters.
constexpr float kKerning = 2;
constexpr int kKeyZOrder = 10;
const char* const kTextFont = "fonts/arial.ttf";

// Picture sizes, used only when a key picture is missing: the key must still
// be there, or a field could not be filled at all.
const stage::Size kPadKey(130, 84);
// The height spans two key rows: 84 + 8 + 84 = 176, as rows lie 92 apart and a key is 84 high.
const stage::Size kPadDoneKey(130, 176);
const stage::Size kTextKey(84, 84);
const stage::Size kTextDoneKey(84, 176);

// UTF-8 marks every byte after the first of a character as 10xxxxxx. For "é" (C3 A9), C3 masks to
// C0 and starts the character, while A9 masks to 80 and continues it.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The panel pictures are named below the resource folder "screens"; a search
// path that already is that folder finds them without the prefix.
stage::RefPtr<MySprite> createPanelPicture(const std::string& name)
{
    if (stage::RefPtr<MySprite> sprite = MySprite::create(name))
        return sprite;
    const std::string prefix = "screens/";
    if (name.compare(0, prefix.size(), prefix) == 0)
        return MySprite::create(name.substr(prefix.size()));
    return nullptr;
}

}  // namespace

stage::RefPtr<VirtualKeyboardScreen> VirtualKeyboardScreen::create(stage::EditBox* editBox)
{
    stage::RefPtr<VirtualKeyboardScreen> keyboard = stage::make<VirtualKeyboardScreen>();
    return keyboard->init(editBox) ? keyboard : nullptr;
}

// The keyboard is fully initialised before it is added, so a failed one never reaches the owner.
// The returned pointer holds no reference: it is valid only as long as the owner keeps the
// keyboard.
VirtualKeyboardScreen* VirtualKeyboardScreen::openOver(Screen* owner, stage::EditBox* editBox)
{
    if (!owner)
        return nullptr;
    stage::RefPtr<VirtualKeyboardScreen> keyboard = create(editBox);
    if (!keyboard) {
        stage::log("VirtualKeyboardScreen: the on-screen keyboard could not be built");
        return nullptr;
    }
    owner->addScreen(keyboard.get(), kZOrder);
    return keyboard.get();
}

VirtualKeyboardScreen::VirtualKeyboardScreen() : Screen(VIRTUAL_KEYBOARD_SCREEN) {}

// Inside a destructor the call resolves to this class's own clear(), which forwards to Screen.
VirtualKeyboardScreen::~VirtualKeyboardScreen() { clear(); }

const char* VirtualKeyboardScreen::keyText(int tag)
{
    if (tag < 0 || tag >= kKeyCount)
        return "";
    return kKeyTexts[static_cast<size_t>(tag)];
}

// These tags have names in the key table too. addInputChar() refuses them by this test, otherwise
// a tag such as kTagDown would type the word "down" into the text.
bool VirtualKeyboardScreen::isActionTag(int tag)
{
    return tag == kTagDown || tag == kTagDelete || tag == kTagDone || tag == kTagLeft || tag == kTagRight;
}

bool VirtualKeyboardScreen::usesNumberPad(stage::EditBox::InputMode mode)
{
    return mode == stage::EditBox::InputMode::Numeric || mode == stage::EditBox::InputMode::PhoneNumber;
}

bool VirtualKeyboardScreen::init(stage::EditBox* box)
{
    // The box must be stored first, because the init() without arguments fails when editBox is
    // null and reads the input mode, text and limit from it.
    editBox = box;
    return init();
}

bool VirtualKeyboardScreen::init()
{
    if (!editBox) {
        stage::log("VirtualKeyboardScreen: no edit box to fill");
        return false;
    }
    if (!Screen::init())
        return false;

    if (stage::RefPtr<MySprite> panel = createPanelPicture("screens/VirtualKeyboardScreen/a005_bg.png")) {
        panel->setPosition(kCentreX, 262);
        addChildNoButton(panel.get(), 0);
        background = panel.get();
    }
    if (stage::RefPtr<MySprite> inputBox = createPanelPicture("screens/VirtualKeyboardScreen/a005_input_box.png")) {
        inputBox->setPosition(kCentreX, kTextY);
        addChildNoButton(inputBox.get(), 0);
    }

    // Both labels share font, size and kerning, so a piece of text measured in the hidden one is
    // as wide as the same piece in the visible one. A change to one must be made to both, or the
    // cursor drifts. Unlike a missing panel picture, a missing label makes init() fail.
    for (stage::Label** label : {&textLabel, &measureLabel}) {
        stage::RefPtr<stage::Label> made = stage::Label::createWithTTF("", kTextFont, float(fontSize));
        if (!made)
            return false;
        made->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
        made->setVerticalAlignment(stage::TextVAlignment::Center);
        made->setAdditionalKerning(kKerning);
        made->setPosition(kCentreX, kTextY);
        stage::Layer::addChild(made.get(), 5);
        *label = made.get();
    }
    measureLabel->setVisible(false);

    // The cursor picture is optional: without it cursor stays null, updateCursorPosition() returns
    // early and editing still works. The blink runs on the cursor itself, so stopAllActions() on
    // the keyboard does not end it.
    if (stage::RefPtr<MySprite> caret = createPanelPicture("screens/VirtualKeyboardScreen/a005_cursor.png")) {
        caret->setPosition(kCentreX, kTextY);
        addChildNoButton(caret.get(), kKeyZOrder);
        caret->runAction(stage::RepeatForever::create(stage::Blink::create(2.0f, 2)).get());
        cursor = caret.get();
    }

    buildKeys(usesNumberPad(editBox->getInputMode()));

    // Editing starts behind the last byte of the existing text. Text already longer than the limit
    // is kept whole; it only blocks further input until enough is deleted.
    text = editBox->getText();
    cursorIndex = static_cast<int>(text.size());
    // A field without a limit (0) would admit nothing if taken literally;
    // it keeps the keyboard's own limit instead.
    if (editBox->getMaxLength() > 0)
        maxLength = editBox->getMaxLength();
    showText();
    return true;
}

void VirtualKeyboardScreen::buildKeys(bool numberPad)
{
    if (numberPad) {
        const float columns[] = {731, 873, 1015, 1173};
        const float rows[] = {353, 261, 169, 77};
        const int layout[4][4] = {{0, 1, 2, kTagDown}, {3, 4, 5, kTagDelete}, {6, 7, 8, kTagDone},
                                  {9, kTagLeft, kTagRight, -1}};
        // The cell gives the position and the tag gives the picture: row 1, column 2 holds tag 5,
        // which types "6", shows a053_6.png and sits at (1015, 261). The -1 cell stays empty
        // because the Done key reaches down into it.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                int tag = layout[row][column];
                if (tag < 0)
                    continue;
                std::string picture = "VirtualKeyboardScreen/a053_" + std::to_string(tag + 1) + ".png";
                if (tag == kTagDone) {
                    // Two rows high, between the rows of 6-8 and 0.
                    addKey(tag, picture, stage::Vec2(1173, 123), kPadDoneKey);
                } else {
                    addKey(tag, picture, stage::Vec2(columns[column], rows[row]), kPadKey);
                }
            }
        }
    } else {
        const float digitColumns[] = {459, 551, 643};
        const float digitRows[] = {353, 261, 169};
        // Three digits to a row: tag 5 has column 5 % 3 = 2 and row 5 / 3 = 1, which gives (643,
        // 261).
        for (int tag = 0; tag < 9; ++tag) {
            addKey(tag, "VirtualKeyboardScreen/a005_" + std::to_string(tag + 1) + ".png",
                   stage::Vec2(digitColumns[tag % 3], digitRows[tag / 3]), kTextKey);
        }
        addKey(9, "VirtualKeyboardScreen/a005_10.png", stage::Vec2(551, 77), kTextKey);

        const float letterColumns[] = {822, 914, 1006, 1098, 1191, 1283, 1375, 1467};
        const float letterRows[] = {353, 261, 169, 77};
        // Eight keys to a row, counted from tag 10: tag 27 ("p") has k = 17, so column 1, row 2,
        // position (914, 169) and picture a005_letter_18.png. The last tag, 40, ends in column 6
        // of the bottom row, which leaves column 7 free for the lower half of Done.
        for (int tag = 10; tag < kKeyCount; ++tag) {
            int k = tag - 10;
            std::string picture = "VirtualKeyboardScreen/a005_letter_" + std::to_string(k + 1) + ".png";
            if (tag == kTagDone)
                addKey(tag, picture, stage::Vec2(1467, 123), kTextDoneKey);
            else
                addKey(tag, picture, stage::Vec2(letterColumns[k % 8], letterRows[k / 8]), kTextKey);
        }
    }
    // Both layouts contain Done, so either one starts with a focused key.
    if (MySprite* done = getKey(kTagDone))
        done->setDefaultFocus(true, this);
}

// The tag handed to addChild() is what update() and getKey() later read back, so it must be the
// key's index in kKeyTexts or one of the action tags.
MySprite* VirtualKeyboardScreen::addKey(int tag, const std::string& picture, const stage::Vec2& position,
                                        const stage::Size& fallback)
{
    stage::RefPtr<MySprite> key = MySprite::createOrBlank(picture, fallback);
    if (!key)
        return nullptr;
    key->setPosition(position);
    // The flag names the key in traces; the keyboard itself dispatches by tag.
    key->setFlag(keyText(tag));
    addChild(key.get(), kKeyZOrder, tag);
    return key.get();
}

MySprite* VirtualKeyboardScreen::getKey(int tag) const
{
    for (MyButton* button : canTouchPoints) {
        MySprite* sprite = button->asMySprite();
        if (sprite && sprite->getTag() == tag)
            return sprite;
    }
    return nullptr;
}

void VirtualKeyboardScreen::onEnterTransitionDidFinish()
{
    Screen::onEnterTransitionDidFinish();
    // This can run more than once for the same keyboard. The rest position is taken only the first
    // time, before the panel is moved down, and the field hears of the start of editing only once.
    if (!editingBegun) {
        editingBegun = true;
        restPosition = getPosition();
        editBox->notifyEditingDidBegin();
    }
    // No key reaches the keyboard while it slides in.
    setKeyboardEnabled(false);
    unscheduleUpdate();
    stopAllActions();
    setPosition(restPosition.x, restPosition.y - kSlideDistance);
    stage::RefPtr<stage::Sequence> slideIn = stage::Sequence::create({
        stage::Ease::sineOut(stage::Move::to(kSlideSeconds, restPosition).get()),
        stage::CallFunc::create([this]() {
            if (closing)
                return;
            setKeyboardEnabled(true);
            scheduleUpdate();
        }),
    });
    if (slideIn)
        runAction(slideIn.get());
}

void VirtualKeyboardScreen::update(float dt)
{
    Screen::update(dt);
    if (closing)
        return;
    // At most one key is handled per frame. The loop ends right after it, since handling a key can
    // close the keyboard and so change the list being walked.
    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        MySprite* sprite = button->asMySprite();
        if (sprite)
            handleKey(sprite->getTag());
        return;
    }
}

// Down and Done do the same: both close through back(), which always ends in writing the text to
// the field. There is no way out that discards the edit.
void VirtualKeyboardScreen::handleKey(int tag)
{
    switch (tag) {
    case kTagDown:
    case kTagDone:
        back();
        break;
    case kTagDelete:
        deleteInputChar();
        break;
    case kTagLeft:
        leftMoveCursor();
        break;
    case kTagRight:
        rightMoveCursor();
        break;
    default:
        addInputChar(tag);
        break;
    }
}

// Digit keys take the same path as the keys on the panel, so the length limit and the cursor
// handling apply to them as well.
void VirtualKeyboardScreen::numberKeyPressed(stage::KeyCode keyCode)
{
    if (closing)
        return;
    int digit = stage::digitOfKey(keyCode);
    if (digit < 0)
        return;
    // The table holds "1" to "9" at tags 0 to 8 and "0" at tag 9.
    addInputChar(digit == 0 ? 9 : digit - 1);
}

// Counts the bytes that start a character, so "aé" is 2 although it takes 3 bytes.
int VirtualKeyboardScreen::characterCount() const
{
    int count = 0;
    for (char c : text)
        count += isContinuationByte(c) ? 0 : 1;
    return count;
}

// The limit is compared in characters, while the insertion point is a byte offset and so advances
// by the byte length of what was inserted.
void VirtualKeyboardScreen::addInputChar(int tag)
{
    if (tag < 0 || tag >= kKeyCount || isActionTag(tag))
        return;
    if (characterCount() >= maxLength)
        return;
    const char* inserted = keyText(tag);
    text.insert(static_cast<size_t>(cursorIndex), inserted);
    cursorIndex += static_cast<int>(std::char_traits<char>::length(inserted));
    showText();
}

// Steps back from the cursor to the start of the character before it. In "aé" with cursorIndex 3,
// byte 2 is a continuation byte, so start becomes 1, two bytes go and the cursor ends at 1. At the
// front of the text nothing happens.
void VirtualKeyboardScreen::deleteInputChar()
{
    if (text.empty() || cursorIndex <= 0)
        return;
    int start = cursorIndex - 1;
    while (start > 0 && isContinuationByte(text[static_cast<size_t>(start)]))
        --start;
    text.erase(static_cast<size_t>(start), static_cast<size_t>(cursorIndex - start));
    cursorIndex = start;
    showText();
}

// Moves at least one byte and on over continuation bytes: behind "aé" the index goes from 3 past 2
// to 1. The text is unchanged, so only the cursor is placed anew.
void VirtualKeyboardScreen::leftMoveCursor()
{
    if (cursorIndex <= 0)
        return;
    --cursorIndex;
    while (cursorIndex > 0 && isContinuationByte(text[static_cast<size_t>(cursorIndex)]))
        --cursorIndex;
    updateCursorPosition();
}

void VirtualKeyboardScreen::rightMoveCursor()
{
    int length = static_cast<int>(text.size());
    if (cursorIndex >= length)
        return;
    ++cursorIndex;
    while (cursorIndex < length && isContinuationByte(text[static_cast<size_t>(cursorIndex)]))
        ++cursorIndex;
    updateCursorPosition();
}

void VirtualKeyboardScreen::showText()
{
    textLabel->setString(text);
    updateCursorPosition();
}

// Expects textLabel to show the current text already, because its width is read here; showText()
// therefore sets the string first.
void VirtualKeyboardScreen::updateCursorPosition()
{
    if (!cursor)
        return;
    if (text.empty()) {
        cursor->setPositionX(kCentreX);
        return;
    }
    // The cut falls on a character boundary because cursorIndex always does, so the label never
    // receives half a character.
    measureLabel->setString(text.substr(0, static_cast<size_t>(cursorIndex)));
    float textWidth = textLabel->getContentSize().width;
    float leftWidth = cursorIndex > 0 ? measureLabel->getContentSize().width : 0;
    // The text is centred, so its left edge is half its width left of kCentreX. With a width of
    // 100, 40 of it before the cursor and a kerning of 2, the cursor goes to 960 - 50 + (40 - 1) =
    // 949.
    cursor->setPositionX(kCentreX - textWidth / 2 + (leftWidth - measureLabel->getAdditionalKerning() / 2));
}

// Setting closing first makes a second call return at once, so the slide and the write-back are
// not started twice. If the slide cannot be built, closing finishes immediately and the text still
// reaches the field.
void VirtualKeyboardScreen::back()
{
    if (closing)
        return;
    closing = true;
    // Nothing is handled any more while the keyboard slides away.
    setKeyboardEnabled(false);
    unscheduleUpdate();
    stopAllActions();
    stage::RefPtr<stage::Sequence> slideOut = stage::Sequence::create({
        stage::Ease::sineOut(stage::Move::by(kSlideSeconds, stage::Vec2(0, -kSlideDistance)).get()),
        stage::CallFunc::create([this]() { finishClosing(); }),
    });
    if (slideOut)
        runAction(slideOut.get());
    else
        finishClosing();
}

void VirtualKeyboardScreen::finishClosing()
{
    // Removing the keyboard from its father may release the last reference.
    stage::RefPtr<VirtualKeyboardScreen> self(this);
    if (editBox) {
        // The box is read again after the write, so a change is reported only if what it holds
        // really differs. The end of editing is reported either way, and after the text is in
        // place, so a listener reads the new value.
        std::string before = editBox->getText();
        editBox->setText(text);
        if (editBox->getText() != before)
            editBox->notifyTextChanged();
        // The owner validates or uses the text here (the login dialog enables
        // its confirm button).
        editBox->notifyEditingDidEnd();
    }
    if (Screen* owner = getFather())
        owner->removeScreen(this);
    else
        removeFromParent();
    // This still touches a member after the removal, which is valid only because self keeps the
    // object alive to the end of the method.
    editBox = nullptr;
}

void VirtualKeyboardScreen::clear() { Screen::clear(); }
