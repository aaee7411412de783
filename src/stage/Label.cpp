/*
 * Keeps a text and its style, and has the layout redone whenever either one changes. The setters
 * share a pattern: clean the value, return early if nothing changed, otherwise store it and call
 * relayout, which refreshes both the style and the content size. Drawing then just hands the
 * finished layout to the context.
 */
#include "stage/Label.h"

#include <algorithm>

namespace stage {

RefPtr<Label> Label::create()
{
    RefPtr<Label> label = make<Label>();
    return label->init() ? label : nullptr;
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& box, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    RefPtr<Label> label = make<Label>();
    return label->initWithTTF(text, fontFile, fontSize, box, hAlignment, vAlignment) ? label : nullptr;
}

// Goes through the virtual initWithTTF, so a subclass that overrides it is reached from here too.
bool Label::init() { return initWithTTF("", "", 24); }

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& box,
                        TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_string = text;
    // Starts from a default style, so line height, kerning, bold and colour from an earlier init
    // do not carry over.
    m_style = TextStyle();
    m_style.fontFile = fontFile;
    m_style.fontSize = fontSize;
    m_style.box = box;
    m_style.hAlignment = hAlignment;
    m_style.vAlignment = vAlignment;
    relayout();
    return true;
}

void Label::relayout()
{
    // The order matters: the style and block size are read only after setText has processed the
    // new input. Later setters therefore compare against the cleaned style, not the raw request.
    m_layout.setText(m_string, m_style);
    // Read back what the layout kept (sizes and such cleaned of bad values).
    m_style = m_layout.getStyle();
    markDirty();
    setContentSize(m_layout.getBlockSize());
}

void Label::setString(const std::string& text)
{
    if (text == m_string)
        return;
    m_string = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile)
{
    if (fontFile == m_style.fontFile)
        return;
    m_style.fontFile = fontFile;
    relayout();
}

void Label::setFontSize(float size)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes; the old
    // size stays.
    if (!(size > 0) || size == m_style.fontSize)
        return;
    m_style.fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    // Negative sides become 0, meaning unbounded: (-5, 100) is stored as 0 x 100. With 0.0f as the
    // first argument, std::max also turns NaN into 0.
    Size box(std::max(0.0f, width), std::max(0.0f, height));
    if (box == m_style.box)
        return;
    m_style.box = box;
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    width = std::max(0.0f, width);
    if (width == m_style.maxLineWidth)
        return;
    m_style.maxLineWidth = width;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v)
{
    if (h == m_style.hAlignment && v == m_style.vAlignment)
        return;
    m_style.hAlignment = h;
    m_style.vAlignment = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, m_style.vAlignment); }

void Label::setVerticalAlignment(TextVAlignment alignment) { setAlignment(m_style.hAlignment, alignment); }

void Label::setLineHeight(float height)
{
    height = std::max(0.0f, height);
    if (height == m_style.lineHeight)
        return;
    m_style.lineHeight = height;
    relayout();
}

void Label::setAdditionalKerning(float space)
{
    // Unlike the line height, negative values are passed on to the layout, not clamped here.
    if (space == m_style.kerning)
        return;
    m_style.kerning = space;
    relayout();
}

void Label::setBold(bool bold)
{
    if (bold == m_style.bold)
        return;
    m_style.bold = bold;
    relayout();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == m_style.color)
        return;
    m_style.color = color;
    relayout();
}

void Label::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    m_layout.draw(context, nodeToWorld, opacity, color);
}

}  // namespace stage
