#include "stage/Label.h"

#include "stage/FontRegistry.h"
#include "stage/Log.h"
#include "stage/RenderContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace stage {

namespace {

void appendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

// Length of the valid UTF-8 sequence at text[i], or 0 when it is invalid.
// `truncated` is set when the sequence is a valid beginning cut off by the end.
size_t validSequenceLength(const std::string& text, size_t i, bool& truncated)
{
    truncated = false;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length;
    uint32_t minimum;
    uint32_t code;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) {
            truncated = true;
            return 0;
        }
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
        // Reject overlong forms, surrogates and code points past U+10FFFF as
        // early as the second byte tells, so the rest is not swallowed.
        if (k == 1) {
            if ((lead == 0xE0 && next < 0xA0) || (lead == 0xED && next > 0x9F) || (lead == 0xF0 && next < 0x90) ||
                (lead == 0xF4 && next > 0x8F))
                return 0;
        }
    }
    if (code < minimum)
        return 0;
    return length;
}

int toPango(float units) { return int(std::lround(double(units) * PANGO_SCALE)); }

Rect fromPango(const PangoRectangle& r)
{
    return Rect(float(r.x) / PANGO_SCALE, float(r.y) / PANGO_SCALE, float(r.width) / PANGO_SCALE,
                float(r.height) / PANGO_SCALE);
}

}  // namespace

std::string Label::sanitizeUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\0') {
            ++i;
            continue;
        }
        bool truncated = false;
        size_t length = validSequenceLength(text, i, truncated);
        if (length == 0) {
            if (truncated)
                break;
            appendReplacement(out);
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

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

Label::~Label()
{
    if (m_layout)
        g_object_unref(m_layout);
}

bool Label::init() { return initWithTTF("", "", 24); }

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& box,
                        TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_text = text;
    m_fontFile = fontFile;
    m_families = FontRegistry::getInstance().familiesForFile(fontFile);
    m_fontSize = fontSize > 0 ? fontSize : 1;
    m_box = Size(std::max(0.0f, box.width), std::max(0.0f, box.height));
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_initialised = true;
    relayout();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile)
{
    if (fontFile == m_fontFile)
        return;
    m_fontFile = fontFile;
    m_families = FontRegistry::getInstance().familiesForFile(fontFile);
    relayout();
}

void Label::setFontSize(float size)
{
    if (!(size > 0) || size == m_fontSize)
        return;
    m_fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    Size box(std::max(0.0f, width), std::max(0.0f, height));
    if (box == m_box)
        return;
    m_box = box;
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    width = std::max(0.0f, width);
    if (width == m_maxLineWidth)
        return;
    m_maxLineWidth = width;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v)
{
    if (h == m_hAlignment && v == m_vAlignment)
        return;
    m_hAlignment = h;
    m_vAlignment = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, m_vAlignment); }

void Label::setVerticalAlignment(TextVAlignment alignment) { setAlignment(m_hAlignment, alignment); }

void Label::setLineHeight(float height)
{
    height = std::max(0.0f, height);
    if (height == m_lineHeight)
        return;
    m_lineHeight = height;
    relayout();
}

void Label::setAdditionalKerning(float space)
{
    if (space == m_kerning)
        return;
    m_kerning = space;
    relayout();
}

void Label::setBold(bool bold)
{
    if (bold == m_bold)
        return;
    m_bold = bold;
    relayout();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    // Same layout, new colour: only the picture is stale.
    m_picture = nullptr;
}

void Label::relayout()
{
    if (!m_initialised)
        return;
    m_picture = nullptr;
    if (!m_layout)
        m_layout = pango_layout_new(FontRegistry::getInstance().contextForThisThread());
    else
        FontRegistry::getInstance().contextForThisThread();  // picks up fonts registered since
    pango_layout_context_changed(m_layout);

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, m_families.c_str());
    pango_font_description_set_absolute_size(font, m_fontSize * PANGO_SCALE);
    pango_font_description_set_weight(font, m_bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(m_layout, font);
    pango_font_description_free(font);

    PangoAttrList* attributes = pango_attr_list_new();
    if (m_kerning != 0)
        pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(toPango(m_kerning)));
    if (m_lineHeight > 0)
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(toPango(m_lineHeight)));
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);

    float wrapWidth = m_box.width > 0 ? m_box.width : m_maxLineWidth;
    pango_layout_set_width(m_layout, wrapWidth > 0 ? toPango(wrapWidth) : -1);
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    PangoAlignment alignment = m_hAlignment == TextHAlignment::Center  ? PANGO_ALIGN_CENTER
                               : m_hAlignment == TextHAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                       : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(m_layout, alignment);

    std::string text = sanitizeUtf8(m_text);
    pango_layout_set_text(m_layout, text.data(), int(text.size()));

    if (text.empty()) {
        m_textSize = Size();
        m_lineCount = 0;
        m_logicalRect = m_inkRect = Rect();
    } else {
        PangoRectangle ink, logical;
        pango_layout_get_extents(m_layout, &ink, &logical);
        m_inkRect = fromPango(ink);
        m_logicalRect = fromPango(logical);
        m_textSize = m_logicalRect.size;
        m_lineCount = pango_layout_get_line_count(m_layout);
    }
    Size content(m_box.width > 0 ? m_box.width : m_textSize.width,
                 m_box.height > 0 ? m_box.height : m_textSize.height);
    setContentSize(content);
}

int Label::getUnknownGlyphCount() const
{
    return m_layout ? pango_layout_get_unknown_glyphs_count(m_layout) : 0;
}

void Label::renderText()
{
    // Ink can reach past the logical box (accents, italics, bold strokes);
    // the picture covers both, on whole pixels.
    Rect area = m_logicalRect.unionWithRect(m_inkRect);
    float x0 = std::floor(area.getMinX()), y0 = std::floor(area.getMinY());
    float x1 = std::ceil(area.getMaxX()), y1 = std::ceil(area.getMaxY());
    int width = int(x1 - x0), height = int(y1 - y0);
    if (width <= 0 || height <= 0)
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        log("Label: no memory for a %dx%d text picture", width, height);
        cairo_surface_destroy(surface);
        return;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    cairo_set_source_rgba(cr, m_textColor.r / 255.0, m_textColor.g / 255.0, m_textColor.b / 255.0,
                          m_textColor.a / 255.0);
    pango_cairo_show_layout(cr, m_layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    m_picture = Texture::adopt(surface, false);
    m_pictureRect = Rect(x0, y0, float(width), float(height));
}

void Label::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    if (m_textSize.width <= 0 || m_textSize.height <= 0 || m_textColor.a == 0)
        return;
    if (!m_picture) {
        renderText();
        if (!m_picture)
            return;
    }
    const Size& content = getContentSize();
    // Without a box the text block starts at the label's left edge; with one,
    // Pango has already placed each line inside the box width.
    float shiftX = m_box.width > 0 ? 0 : -m_logicalRect.origin.x;
    float free = content.height - m_textSize.height;
    float topGap = m_vAlignment == TextVAlignment::Top      ? 0
                   : m_vAlignment == TextVAlignment::Center ? free / 2
                                                            : free;
    float textTop = content.height - topGap;  // node y of the logical box's top
    float pictureTop = textTop - (m_pictureRect.origin.y - m_logicalRect.origin.y);
    Rect destination(m_pictureRect.origin.x + shiftX, pictureTop - m_pictureRect.size.height,
                     m_pictureRect.size.width, m_pictureRect.size.height);
    TextureStyle style;
    style.opacity = opacity;
    style.tint = color;
    Rect source(0, 0, float(m_picture->getPixelsWide()), float(m_picture->getPixelsHigh()));
    context.drawTexture(nodeToWorld, *m_picture, source, destination, style);
}

}  // namespace stage
