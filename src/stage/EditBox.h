// A text-entry field: a background picture stretched over the box, the text
// (UTF-8) or, while the text is empty, a placeholder, each in its own font,
// size and colour, clipped to the box.
//
// There is no system keyboard on a TV. The application's own on-screen
// keyboard writes into the box with setText and then tells the delegate
// through the notify* calls, exactly when a platform keyboard would have.
// setText itself never calls the delegate.
//
// The text always obeys the box: valid UTF-8 (invalid bytes become U+FFFD),
// at most getMaxLength() characters (code points, so eight Chinese characters
// fit a maximum of eight), and only what the input mode admits (see
// InputMode). The anchor is the centre. User-interface thread only.
#pragma once

#include "stage/Node.h"

#include <string>
#include <vector>

namespace stage {

class EditBox;
class Label;

// What the owner of a box hears. The delegate is not owned by the box; one
// that goes away first detaches itself from every box that names it.
class EditBoxDelegate {
public:
    EditBoxDelegate() = default;
    // A copy is not the delegate of the original's boxes.
    EditBoxDelegate(const EditBoxDelegate&) {}
    EditBoxDelegate& operator=(const EditBoxDelegate&) { return *this; }
    virtual ~EditBoxDelegate();

    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text)
    {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* editBox) { (void)editBox; }

private:
    friend class EditBox;
    std::vector<EditBox*> m_boxes;
};

class EditBox : public Node {
public:
    // What may be typed. Every mode but Any keeps the text on one line.
    enum class InputMode {
        Any,           // anything, line breaks included
        EmailAddress,  // no blanks
        Numeric,       // digits 0-9
        PhoneNumber,   // digits and + * #
        Url,           // no blanks
        Decimal,       // digits and one decimal point
        SingleLine,    // anything but line breaks
    };
    // Password shows a dot for every character; the others only tell a
    // keyboard how to shift and leave the text as it is given.
    enum class InputFlag {
        None,
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters,
        LowercaseAllCharacters,
    };
    enum class ReturnType { Default, Done, Send, Search, Go };

    static constexpr float kDefaultFontSize = 30;
    // Space between the box's left edge and the text.
    static constexpr float kTextPadding = 10;

    // The background is a nine-slice picture (zero insets cut it in thirds);
    // an empty name makes a box without one. Null, with a log line, when a
    // named picture cannot be loaded.
    static RefPtr<EditBox> create(const Size& size, const std::string& backgroundFile,
                                  const Rect& capInsets = Rect::zero());
    // Any node as the background (a sprite or a nine-slice sprite); it is
    // stretched over the box. Null background: none.
    static RefPtr<EditBox> create(const Size& size, Node* background);
    EditBox();
    ~EditBox() override;
    virtual bool initWithSizeAndBackground(const Size& size, Node* background);

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    // Number of characters (code points) of the text.
    size_t getTextLength() const;

    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return m_placeholder; }

    // Font files go through the search paths, as a label's do.
    void setFont(const std::string& fontFile, float size);
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color.r, color.g, color.b, 255)); }
    void setFontColor(const Color4B& color);
    const std::string& getFontName() const { return m_fontFile; }
    float getFontSize() const { return m_fontSize; }
    const Color4B& getFontColor() const { return m_fontColor; }

    void setPlaceholderFont(const std::string& fontFile, float size);
    void setPlaceholderFontName(const std::string& fontFile);
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(const Color3B& color)
    {
        setPlaceholderFontColor(Color4B(color.r, color.g, color.b, 255));
    }
    void setPlaceholderFontColor(const Color4B& color);
    const std::string& getPlaceholderFontName() const { return m_placeholderFontFile; }
    float getPlaceholderFontSize() const { return m_placeholderFontSize; }
    const Color4B& getPlaceholderFontColor() const { return m_placeholderColor; }

    // Characters, not bytes; 0 (the default) or less: no limit. A text longer
    // than a new limit is cut to it.
    void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }

    // A new mode filters the current text too.
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return m_inputFlag; }
    void setReturnType(ReturnType type) { m_returnType = type; }
    ReturnType getReturnType() const { return m_returnType; }

    void setDelegate(EditBoxDelegate* delegate);
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    // For the keyboard that fills the box: each tells the delegate, if any.
    // Begin and end also mark the box as being edited or not.
    void notifyEditingDidBegin();
    void notifyTextChanged();
    void notifyEditingDidEnd();
    void notifyReturn();
    bool isEditing() const { return m_editing; }

    // What the box shows: the placeholder while the text is empty, else the
    // text (dots for a password).
    bool isPlaceholderShown() const { return m_text.empty(); }
    std::string getDisplayedText() const;

    Node* getBackground() const { return m_background.get(); }
    // The label the box draws over its background, clipped to the box: the
    // text or the placeholder; null when it draws none.
    Label* getShownLabel() const;

    // The text as the box would keep it: valid UTF-8, filtered by `mode`,
    // cut to `maxLength` characters (no limit when 0 or less).
    static std::string conform(const std::string& text, InputMode mode, int maxLength);

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    void onContentSizeChanged() override;
    Rect getDrawnRect() const override;

private:
    friend class EditBoxDelegate;
    void applyText(const std::string& text);
    void refreshTextLabel();
    // The text, or its dots.
    std::string shownText() const;
    void layoutContent();
    void detachDelegate();

    std::string m_text;
    std::string m_placeholder;
    std::string m_fontFile;
    float m_fontSize = kDefaultFontSize;
    Color4B m_fontColor = Color4B(255, 255, 255, 255);
    std::string m_placeholderFontFile;
    float m_placeholderFontSize = kDefaultFontSize;
    Color4B m_placeholderColor = Color4B(170, 170, 170, 255);
    int m_maxLength = 0;
    InputMode m_inputMode = InputMode::Any;
    InputFlag m_inputFlag = InputFlag::None;
    ReturnType m_returnType = ReturnType::Default;
    EditBoxDelegate* m_delegate = nullptr;
    bool m_editing = false;

    // Drawn by the box, not children: a caller's children stay its own.
    RefPtr<Node> m_background;
    RefPtr<Label> m_textLabel;
    RefPtr<Label> m_placeholderLabel;
};

}  // namespace stage
