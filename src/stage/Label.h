// A text label laid out by Pango: font file, size, box, alignment, line
// height, bold, colour, extra letter spacing; long lines wrap at the box width
// (between words, or between characters where a language has no spaces).
//
// The content size is the box where one is set (a zero side takes the text's
// extent) and otherwise the text's own size. The laid-out text is rendered
// once into a picture and reused until one of its properties changes; the
// node's colour and opacity apply at drawing time without a new layout.
//
// Text is never parsed as markup. Invalid UTF-8 is shown with replacement
// characters instead of reaching Pango. A label belongs to one thread.
#pragma once

#include "stage/Node.h"
#include "stage/Texture.h"

#include <string>

typedef struct _PangoLayout PangoLayout;

namespace stage {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static RefPtr<Label> create();
    // `box` (width x height) of zero sides means unbounded in that direction.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& box = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    ~Label() override;

    bool init() override;
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const Size& box = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                             TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return m_fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }

    // The box. Lines wrap at a non-zero width.
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_box; }
    void setWidth(float width) { setDimensions(width, m_box.height); }
    void setHeight(float height) { setDimensions(m_box.width, height); }
    // Wraps at this width without making it the label's width (0: no limit).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    // Distance between baselines in design units; 0 keeps the font's own.
    void setLineHeight(float height);
    float getLineHeight() const { return m_lineHeight; }
    // Extra space after every character, in design units.
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return m_kerning; }
    void setBold(bool bold);
    bool isBold() const { return m_bold; }
    void enableBold() { setBold(true); }

    // The text's own colour (straight alpha); the node colour multiplies it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    // The size of the laid-out text itself (0 x 0 for an empty text).
    Size getTextSize() const { return m_textSize; }
    int getStringNumLines() const { return m_lineCount; }
    // Characters that no available font can show (they are drawn as boxes).
    int getUnknownGlyphCount() const;

    // Replaces invalid UTF-8 sequences with U+FFFD and drops NUL bytes; an
    // incomplete sequence at the very end (a text cut to a byte count) is dropped.
    static std::string sanitizeUtf8(const std::string& text);

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

private:
    void relayout();
    void renderText();

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 24;
    Size m_box;
    float m_maxLineWidth = 0;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    float m_lineHeight = 0;
    float m_kerning = 0;
    bool m_bold = false;
    Color4B m_textColor = Color4B(255, 255, 255, 255);

    std::string m_families;  // resolved from m_fontFile
    PangoLayout* m_layout = nullptr;
    Size m_textSize;
    Rect m_logicalRect;  // layout space, y down
    Rect m_inkRect;
    int m_lineCount = 0;
    // Where the rendered picture sits, in layout space (y down from the
    // layout's top), and the picture itself; null until drawn or after a change.
    Rect m_pictureRect;
    RefPtr<Texture> m_picture;
    bool m_initialised = false;
};

}  // namespace stage
