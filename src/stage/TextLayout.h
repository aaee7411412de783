// Text laid out by Pango without a node: what a label measures and paints,
// usable on any thread (each thread has its own Pango context), for example
// to write names onto generated pictures.
//
// Long lines wrap at the box width (or the maximum line width) between
// words, or between characters where a language has no spaces. Text is never
// parsed as markup; invalid UTF-8 is shown with replacement characters
// instead of reaching Pango. The laid-out text is rendered once into a
// picture and reused until the text or its style changes.
//
// Shaping costs grow with the text, and faster than linearly for a long run
// without spaces, so a text from outside could stall the thread that lays it
// out. Only what the block can show is shaped: a text is cut (with an
// ellipsis) at kMaxCharacters, and in a box of both sides, laid from its top,
// at the characters the box could hold even if every one were narrow. What
// is cut lies past anything the box shows, so the picture in the box stays
// the same. Texts laid out the same way on one thread share one picture.
#pragma once

#include "stage/Geometry.h"
#include "stage/Texture.h"

#include <string>

typedef struct _PangoLayout PangoLayout;

namespace stage {

class RenderContext;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;  // resolved through the search paths
    float fontSize = 24;
    Size box;  // a zero side: unbounded in that direction
    float maxLineWidth = 0;  // wraps without widening the block (0: none)
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    float lineHeight = 0;  // distance between baselines; 0: the font's own
    float kerning = 0;     // extra space after every character
    bool bold = false;
    Color4B color = Color4B(255, 255, 255, 255);  // straight alpha
};

class TextLayout {
public:
    // The most characters one text is shaped with: well past the longest text
    // a screen shows in one label (a game's introduction, a paragraph of a
    // guide, the user notice: hundreds of characters).
    static constexpr size_t kMaxCharacters = 4096;
    // The narrowest advance counted for a character, as a share of the font
    // size (a space, an "i" or a narrow punctuation mark; wider than none of
    // the fonts used).
    static constexpr float kNarrowestAdvance = 0.2f;

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Lays the text out at once, so its sizes are known on return.
    void setText(const std::string& text, const TextStyle& style);
    const std::string& getText() const { return m_text; }
    const TextStyle& getStyle() const { return m_style; }

    // The laid-out text itself (0 x 0 for an empty text).
    Size getTextSize() const { return m_textSize; }
    // The block: the box where it has a side, else the text's extent.
    Size getBlockSize() const;
    int getLineCount() const { return m_lineCount; }
    // Characters that no available font can show (they are drawn as boxes).
    int getUnknownGlyphCount() const;

    // Where draw() paints, in the same node space: the text's ink and
    // logical box on whole pixels, which may reach past the block.
    Rect getDrawnRect() const;

    // Paints the text in its block, whose bottom-left corner is the origin
    // of node space; opacity and tint multiply the text's colour.
    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity = 255,
              Color3B tint = Color3B::white());

    // Replaces invalid UTF-8 sequences with U+FFFD and drops NUL bytes; an
    // incomplete sequence at the very end (a text cut to a byte count) is dropped.
    static std::string sanitizeUtf8(const std::string& text);
    // The same, keeping at most `maxCharacters` characters; `cut` tells
    // whether any were left out.
    static std::string sanitizeUtf8(const std::string& text, size_t maxCharacters, bool& cut);
    // How many characters a text in this style is shaped with at most.
    static size_t characterLimit(const TextStyle& style);

private:
    void relayout(bool fontChanged);
    void renderPicture();
    // Everything that decides the rendered picture's pixels.
    std::string pictureKey() const;
    // The picture's rectangle in layout space (y down): ink and logical box
    // together, on whole pixels; empty when there is nothing to draw.
    Rect pictureArea() const;
    // Where a picture of `area` (layout space) lands in node space.
    Rect destinationOf(const Rect& area) const;

    std::string m_text;
    TextStyle m_style;
    std::string m_families;  // resolved from the style's font file
    bool m_hasFamilies = false;
    PangoLayout* m_layout = nullptr;
    Size m_textSize;
    int m_lineCount = 0;
    unsigned m_layoutSerial = 0;  // the Pango context's state at the last layout
    Rect m_logicalRect;  // layout space, y down
    Rect m_inkRect;
    // Where the rendered picture sits in layout space, and the picture; null
    // until drawn or after a change.
    Rect m_pictureRect;
    RefPtr<Texture> m_picture;
};

}  // namespace stage
