// The on-screen keyboard: a TV remote cannot type, so every text field is
// filled through this dialog. It slides up over the screen that owns the
// field, edits its own copy of the text with a visible cursor, and writes the
// text back into the field (and tells the field's delegate that editing
// ended) once it has slid out again.
//
// The owner opens it with openOver(owner, editBox): the keyboard lies over the
// owner at z-order 200 and the owner takes no input (keys, touches, items)
// until the keyboard gives it back and removes itself. It never outlives its
// owner: it is the owner's child.
//
// The keys produce ASCII only. The text it starts from may hold other
// characters (a nickname), so the cursor always moves, and delete always
// removes, a whole UTF-8 character. User-interface thread only.
#pragma once

#include "ui/Screen.h"

#include "stage/EditBox.h"

#include <string>

class VirtualKeyboardScreen : public Screen {
public:
    // Key tags of the actions; every other tag types its character.
    static constexpr int kTagDown = 17;
    static constexpr int kTagDelete = 25;
    static constexpr int kTagDone = 33;
    static constexpr int kTagLeft = 39;
    static constexpr int kTagRight = 40;
    static constexpr int kKeyCount = 41;
    // How far below its rest position the keyboard slides in from.
    static constexpr float kSlideDistance = 540;
    static constexpr float kSlideSeconds = 0.2f;

    // The z-order at which it lies over its owner.
    static constexpr int kZOrder = 200;

    // A keyboard for `editBox`, initialised; null when it cannot be built.
    static stage::RefPtr<VirtualKeyboardScreen> create(stage::EditBox* editBox);
    // A keyboard for `editBox` laid over `owner` (Screen::addScreen at
    // kZOrder); null, with a log line, when it cannot be built.
    static VirtualKeyboardScreen* openOver(Screen* owner, stage::EditBox* editBox);

    VirtualKeyboardScreen();
    ~VirtualKeyboardScreen() override;

    // Fails without an edit box or when the creation step of Screen fails.
    bool init(stage::EditBox* box);
    bool init() override;
    void update(float dt) override;
    void back() override;
    void clear() override;
    void numberKeyPressed(stage::KeyCode keyCode) override;
    void onEnterTransitionDidFinish() override;

    void addInputChar(int tag);
    void deleteInputChar();
    void leftMoveCursor();
    void rightMoveCursor();
    void updateCursorPosition();

    // The character table: the text a key tag inserts, or its action's name
    // ("down", "delete", "done", "left", "right"); "" for a tag outside it.
    static const char* keyText(int tag);
    static bool isActionTag(int tag);
    // True for the 15-key pad of numeric and phone-number fields.
    static bool usesNumberPad(stage::EditBox::InputMode mode);

    const std::string& getText() const { return text; }
    int getCursorIndex() const { return cursorIndex; }
    int getMaxLength() const { return maxLength; }
    stage::EditBox* getEditBox() const { return editBox.get(); }
    MySprite* getCursor() const { return cursor; }
    stage::Label* getTextLabel() const { return textLabel; }
    // The registered key with this tag, or null.
    MySprite* getKey(int tag) const;
    // True once back() has started the slide-out.
    bool isClosing() const { return closing; }

private:
    void buildKeys(bool numberPad);
    MySprite* addKey(int tag, const std::string& picture, const stage::Vec2& position, const stage::Size& fallback);
    void handleKey(int tag);
    void showText();
    void finishClosing();
    int characterCount() const;

    int fontSize = 40;
    // Held while the keyboard is open, so the field outlives the slide-out
    // even if its owner drops it meanwhile; the keyboard never owns it beyond.
    stage::RefPtr<stage::EditBox> editBox;
    MySprite* background = nullptr;
    MySprite* cursor = nullptr;
    stage::Label* textLabel = nullptr;
    stage::Label* measureLabel = nullptr;
    // Insertion point in bytes of text, always at a character boundary.
    int cursorIndex = 0;
    // In characters, as the edit box counts them.
    int maxLength = 20;
    std::string text;
    bool closing = false;
    bool editingBegun = false;
    stage::Vec2 restPosition;
};
