// A text label node: font file, size, box, alignment, line height, bold,
// colour, extra letter spacing, laid out by TextLayout (wrapping, CJK,
// sanitised UTF-8, the rendered text kept until something changes).
//
// The content size is the box where one is set (a zero side takes the text's
// extent) and otherwise the text's own size; it is up to date as soon as a
// setter returns. The node's colour and opacity apply at drawing time without
// a new layout. A label belongs to the user-interface thread, like every node;
// elsewhere, use TextLayout directly.
#pragma once

#include "stage/Node.h"
#include "stage/TextLayout.h"

#include <string>

namespace stage {

class Label : public Node {
public:
    static RefPtr<Label> create();
    // `box` (width x height) of zero sides means unbounded in that direction.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& box = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const Size& box = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                             TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return m_string; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return m_style.fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.fontSize; }

    // The box. Lines wrap at a non-zero width.
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_style.box; }
    void setWidth(float width) { setDimensions(width, m_style.box.height); }
    void setHeight(float height) { setDimensions(m_style.box.width, height); }
    // Wraps at this width without making it the label's width (0: no limit).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_style.maxLineWidth; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_style.vAlignment; }

    // Distance between baselines in design units; 0 keeps the font's own.
    void setLineHeight(float height);
    float getLineHeight() const { return m_style.lineHeight; }
    // Extra space after every character, in design units.
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return m_style.kerning; }
    void setBold(bool bold);
    bool isBold() const { return m_style.bold; }
    void enableBold() { setBold(true); }

    // The text's own colour (straight alpha); the node colour multiplies it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_style.color; }

    // The size of the laid-out text itself (0 x 0 for an empty text).
    Size getTextSize() const { return m_layout.getTextSize(); }
    int getStringNumLines() const { return m_layout.getLineCount(); }
    // Characters that no available font can show (they are drawn as boxes).
    int getUnknownGlyphCount() const { return m_layout.getUnknownGlyphCount(); }

    static std::string sanitizeUtf8(const std::string& text) { return TextLayout::sanitizeUtf8(text); }

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    Rect getDrawnRect() const override { return m_layout.getDrawnRect(); }

private:
    void relayout();

    std::string m_string;
    TextStyle m_style;
    TextLayout m_layout;
};

}  // namespace stage
