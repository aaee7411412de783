#include "stage/TextLayout.h"

#include "stage/FontRegistry.h"
#include "stage/Log.h"
#include "stage/RenderContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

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

// Pictures of laid-out texts, kept by everything that decides their pixels,
// so that a screen built again (its tab bar, its buttons) or a text shown
// twice is painted from the picture made the first time instead of going
// through Pango again. The least recently used go once the pictures kept
// pass a few megabytes; a label holding one keeps it regardless. One per
// thread, like Pango contexts: the textures are not shared across threads.
class TextPictures {
public:
    struct Picture {
        RefPtr<Texture> texture;
        Rect rect;
    };

    static TextPictures& forThisThread()
    {
        thread_local TextPictures pictures;
        return pictures;
    }

    const Picture* find(const std::string& key)
    {
        auto it = m_byKey.find(key);
        if (it == m_byKey.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second.place);
        return &it->second.picture;
    }

    void add(const std::string& key, const Picture& picture)
    {
        const size_t bytes = size_t(picture.texture->getPixelsWide()) * size_t(picture.texture->getPixelsHigh()) * 4;
        if (bytes > kMaxBytes / 8 || m_byKey.count(key))
            return;
        m_order.push_front(key);
        m_byKey.emplace(key, Entry{picture, bytes, m_order.begin()});
        m_bytes += bytes;
        while (m_bytes > kMaxBytes) {
            auto last = m_byKey.find(m_order.back());
            m_bytes -= last->second.bytes;
            m_byKey.erase(last);
            m_order.pop_back();
        }
    }

private:
    static constexpr size_t kMaxBytes = size_t(4) << 20;
    struct Entry {
        Picture picture;
        size_t bytes;
        std::list<std::string>::iterator place;
    };
    std::unordered_map<std::string, Entry> m_byKey;
    std::list<std::string> m_order;  // most recently used first
    size_t m_bytes = 0;
};

template <typename T>
void appendBytes(std::string& key, const T& value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

}  // namespace

std::string TextLayout::sanitizeUtf8(const std::string& text)
{
    bool cut = false;
    return sanitizeUtf8(text, text.size(), cut);
}

size_t TextLayout::characterLimit(const TextStyle& style)
{
    const float advance = style.fontSize * kNarrowestAdvance + std::min(style.kerning, 0.0f);
    const float lineAdvance = style.lineHeight > 0 ? style.lineHeight : style.fontSize;
    // A text centred or at the bottom of its box that overflows it shows its
    // middle or its end; only a text from the top shows a known beginning.
    if (!(style.box.width > 0 && style.box.height > 0) || style.vAlignment != TextVAlignment::Top ||
        !(advance >= 1) || !(lineAdvance >= 1))
        return kMaxCharacters;
    // A partial line at the bottom and one more for text that overflows a
    // little; each line also ends in a line feed.
    const double lines = std::floor(double(style.box.height) / lineAdvance) + 2;
    const double perLine = std::floor(double(style.box.width) / advance) + 2;
    const double limit = lines * perLine;
    return limit < double(kMaxCharacters) ? size_t(limit) : kMaxCharacters;
}

std::string TextLayout::sanitizeUtf8(const std::string& text, size_t maxCharacters, bool& cut)
{
    cut = false;
    std::string out;
    out.reserve(std::min(text.size(), maxCharacters * 4));
    size_t characters = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\0' && characters == maxCharacters) {
            cut = true;
            break;
        }
        if (text[i] == '\0') {
            ++i;
            continue;
        }
        bool truncated = false;
        size_t length = validSequenceLength(text, i, truncated);
        ++characters;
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

TextLayout::TextLayout() = default;

TextLayout::~TextLayout()
{
    if (m_layout)
        g_object_unref(m_layout);
}

void TextLayout::setText(const std::string& text, const TextStyle& style)
{
    TextStyle clean = style;
    clean.fontSize = style.fontSize > 0 ? style.fontSize : 1;
    clean.box = Size(std::max(0.0f, style.box.width), std::max(0.0f, style.box.height));
    clean.maxLineWidth = std::max(0.0f, style.maxLineWidth);
    clean.lineHeight = std::max(0.0f, style.lineHeight);
    bool fontChanged = !m_hasFamilies || clean.fontFile != m_style.fontFile;
    bool layoutChanged = fontChanged || !m_layout || text != m_text || clean.fontSize != m_style.fontSize ||
                         clean.box != m_style.box || clean.maxLineWidth != m_style.maxLineWidth ||
                         clean.hAlignment != m_style.hAlignment || clean.lineHeight != m_style.lineHeight ||
                         clean.kerning != m_style.kerning || clean.bold != m_style.bold ||
                         characterLimit(clean) != characterLimit(m_style);
    bool colourChanged = clean.color != m_style.color;
    // Vertical alignment only moves the picture within the block (and may
    // change how much of a long text is shaped).
    m_text = text;
    m_style = clean;
    if (layoutChanged)
        relayout(fontChanged);
    else if (colourChanged)
        m_picture = nullptr;
}

Size TextLayout::getBlockSize() const
{
    return Size(m_style.box.width > 0 ? m_style.box.width : m_textSize.width,
                m_style.box.height > 0 ? m_style.box.height : m_textSize.height);
}

int TextLayout::getUnknownGlyphCount() const
{
    return m_layout ? pango_layout_get_unknown_glyphs_count(m_layout) : 0;
}

void TextLayout::relayout(bool fontChanged)
{
    if (fontChanged) {
        m_families = FontRegistry::getInstance().familiesForFile(m_style.fontFile);
        m_hasFamilies = true;
    }
    m_picture = nullptr;
    PangoContext* context = FontRegistry::getInstance().contextForThisThread();
    if (!m_layout)
        m_layout = pango_layout_new(context);
    // The thread's context may have learned new fonts since the last layout.
    pango_layout_context_changed(m_layout);
    m_layoutSerial = pango_context_get_serial(context);

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, m_families.c_str());
    pango_font_description_set_absolute_size(font, double(m_style.fontSize) * PANGO_SCALE);
    pango_font_description_set_weight(font, m_style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(m_layout, font);
    pango_font_description_free(font);

    PangoAttrList* attributes = pango_attr_list_new();
    if (m_style.kerning != 0)
        pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(toPango(m_style.kerning)));
    if (m_style.lineHeight > 0)
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(toPango(m_style.lineHeight)));
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);

    float wrapWidth = m_style.box.width > 0 ? m_style.box.width : m_style.maxLineWidth;
    pango_layout_set_width(m_layout, wrapWidth > 0 ? toPango(wrapWidth) : -1);
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    PangoAlignment alignment = m_style.hAlignment == TextHAlignment::Center  ? PANGO_ALIGN_CENTER
                               : m_style.hAlignment == TextHAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(m_layout, alignment);

    bool cut = false;
    std::string text = sanitizeUtf8(m_text, characterLimit(m_style), cut);
    if (cut)
        text += "\xE2\x80\xA6";  // an ellipsis
    pango_layout_set_text(m_layout, text.data(), int(text.size()));

    if (text.empty()) {
        m_textSize = Size();
        m_lineCount = 0;
        m_logicalRect = m_inkRect = Rect();
        return;
    }
    PangoRectangle ink, logical;
    pango_layout_get_extents(m_layout, &ink, &logical);
    m_inkRect = fromPango(ink);
    m_logicalRect = fromPango(logical);
    m_textSize = m_logicalRect.size;
    m_lineCount = pango_layout_get_line_count(m_layout);
}

Rect TextLayout::pictureArea() const
{
    // Ink can reach past the logical box (accents, italics, bold strokes);
    // the picture covers both, on whole pixels.
    Rect area = m_logicalRect.unionWithRect(m_inkRect);
    float x0 = std::floor(area.getMinX()), y0 = std::floor(area.getMinY());
    float x1 = std::ceil(area.getMaxX()), y1 = std::ceil(area.getMaxY());
    if (!(x1 > x0) || !(y1 > y0))
        return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect TextLayout::destinationOf(const Rect& area) const
{
    Size block = getBlockSize();
    // Without a box the text starts at the block's left edge; with one,
    // Pango has already placed each line inside the box width.
    float shiftX = m_style.box.width > 0 ? 0 : -m_logicalRect.origin.x;
    float spare = block.height - m_textSize.height;
    float topGap = m_style.vAlignment == TextVAlignment::Top      ? 0
                   : m_style.vAlignment == TextVAlignment::Center ? spare / 2
                                                                  : spare;
    float textTop = block.height - topGap;  // node y of the logical box's top
    float pictureTop = textTop - (area.origin.y - m_logicalRect.origin.y);
    return Rect(area.origin.x + shiftX, pictureTop - area.size.height, area.size.width, area.size.height);
}

Rect TextLayout::getDrawnRect() const
{
    if (m_textSize.width <= 0 || m_textSize.height <= 0 || m_style.color.a == 0)
        return Rect();
    Rect area = pictureArea();
    if (area.size.width <= 0)
        return Rect();
    return destinationOf(area);
}

std::string TextLayout::pictureKey() const
{
    // What goes to Pango, and with what, and the context's state: a font
    // registered since changes the context, and the picture with it.
    PangoContext* context = pango_layout_get_context(m_layout);
    const float wrapWidth = m_style.box.width > 0 ? m_style.box.width : m_style.maxLineWidth;
    std::string key;
    key.reserve(m_text.size() + m_families.size() + 64);
    appendBytes(key, context);
    appendBytes(key, pango_context_get_serial(context));
    appendBytes(key, characterLimit(m_style));
    appendBytes(key, m_style.fontSize);
    appendBytes(key, wrapWidth);
    appendBytes(key, m_style.hAlignment);
    appendBytes(key, m_style.lineHeight);
    appendBytes(key, m_style.kerning);
    appendBytes(key, m_style.bold);
    appendBytes(key, m_style.color);
    appendBytes(key, m_families.size());
    key += m_families;
    key += m_text;
    return key;
}

void TextLayout::renderPicture()
{
    // A layout made before its context changed is not what a fresh one
    // would be: its picture is its own.
    const bool shared = pango_context_get_serial(pango_layout_get_context(m_layout)) == m_layoutSerial;
    std::string key;
    if (shared) {
        key = pictureKey();
        if (const TextPictures::Picture* kept = TextPictures::forThisThread().find(key)) {
            m_picture = kept->texture;
            m_pictureRect = kept->rect;
            return;
        }
    }
    Rect area = pictureArea();
    float x0 = area.getMinX(), y0 = area.getMinY();
    int width = int(area.size.width), height = int(area.size.height);
    if (width <= 0 || height <= 0)
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        log("TextLayout: no memory for a %dx%d text picture", width, height);
        cairo_surface_destroy(surface);
        return;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    const Color4B& c = m_style.color;
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    pango_cairo_show_layout(cr, m_layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    m_picture = Texture::adopt(surface, false);
    m_pictureRect = Rect(x0, y0, float(width), float(height));
    if (shared && m_picture)
        TextPictures::forThisThread().add(key, TextPictures::Picture{m_picture, m_pictureRect});
}

void TextLayout::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B tint)
{
    if (m_textSize.width <= 0 || m_textSize.height <= 0 || m_style.color.a == 0 || opacity == 0)
        return;
    if (!m_picture) {
        renderPicture();
        if (!m_picture)
            return;
    }
    Rect destination = destinationOf(m_pictureRect);
    TextureStyle style;
    style.opacity = opacity;
    style.tint = tint;
    Rect source(0, 0, float(m_picture->getPixelsWide()), float(m_picture->getPixelsHigh()));
    context.drawTexture(nodeToWorld, *m_picture, source, destination, style);
}

}  // namespace stage
