#include "layout/LayoutCheck.h"

#include "layout/LayoutPixels.h"

#include "ui/MySprite.h"
#include "ui/Screen.h"

#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/NineSliceSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace layout {

namespace {

// A backdrop is what lies between two things with at least this opacity...
constexpr float kBackdropAlpha = 0.6f;
// ... over this share of where they meet.
constexpr float kBackdropShare = 0.9f;
// A text is under an overlay (a dialog's dimming, a toast) when another
// screen's paint covers this share of its ink with at least this opacity.
constexpr float kOverlayAlpha = 0.3f;
constexpr float kOverlayShare = 0.5f;
// What of a focus frame's picture counts as drawn.
constexpr uint8_t kFrameAlpha = 40;
// A text lies over an item's picture where the picture covers this share.
constexpr float kPictureShare = 0.1f;
// How far, as a share of the font size, glyphs may stand out of a box's
// height: the ink of a line is about as high as the font size, and centred
// lines of a box that is exactly that high reach a little above and below it.
constexpr float kGlyphOverhang = 0.25f;

// The first characters of a text, whole UTF-8 characters, on one line.
std::string shortText(const std::string& text, size_t characters = 24)
{
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
        if (count == characters) {
            out += "…";
            break;
        }
        if (text[i] == '\n' || text[i] == '\t')
            out += ' ';
        else
            out.append(text, i, length);
        i += length;
        ++count;
    }
    return out;
}

std::string nameOfText(const Text& text)
{
    if (!text.node->getName().empty())
        return text.node->getName();
    if (text.label && !text.label->getName().empty())
        return text.label->getName();
    return "\"" + shortText(text.label ? text.label->getString() : std::string()) + "\"";
}

std::string nameOfItem(MySprite* sprite)
{
    if (!sprite)
        return "item";
    if (!sprite->getFlag().empty())
        return "item " + sprite->getFlag();
    if (!sprite->getName().empty())
        return "item " + sprite->getName();
    if (const stage::Label* label = sprite->getButtonLabel(); label && !label->getString().empty())
        return "item \"" + shortText(label->getString()) + "\"";
    if (const stage::Texture* texture = sprite->getTexture()) {
        const std::string& path = texture->getPath();
        const size_t cut = path.rfind("/screens/");
        if (cut != std::string::npos)
            return "item " + path.substr(cut + 9);
        const size_t slash = path.rfind('/');
        if (!path.empty())
            return "item " + (slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return "item";
}

int screenIdOf(const Owner& owner) { return owner.screen ? owner.screen->getScreenId() : -1; }

bool meets(const stage::Rect& overlap) { return overlap.size.width >= LayoutCheck::kSlack && overlap.size.height >= LayoutCheck::kSlack; }

template <typename... Values>
std::string format(const char* pattern, Values... values)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, double(values)...);
    return text;
}

class Checker {
public:
    Checker(const LayoutScene& scene, const stage::Image& frame) : m_scene(scene), m_frame(frame) {}

    std::vector<Finding> run()
    {
        for (const Item& item : m_scene.items())
            m_itemOf[item.sprite] = &item;
        for (const Paint& paint : m_scene.paints())
            m_paintOf[paint.node] = &paint;
        for (const Text& text : m_scene.texts()) {
            Seen seen;
            seen.text = &text;
            seen.mask = renderGlyphs(text);
            seen.shown = intersection(intersection(seen.mask.ink, text.clip), LayoutScene::screenRect());
            if (isEmpty(seen.shown))
                continue;
            m_seen.push_back(std::move(seen));
        }
        for (const Seen& seen : m_seen)
            checkText(seen);
        for (size_t i = 0; i < m_seen.size(); ++i)
            for (size_t j = i + 1; j < m_seen.size(); ++j)
                checkPair(m_seen[i], m_seen[j]);
        for (const Seen& seen : m_seen)
            checkOverItems(seen);
        for (const Frame& frame : m_scene.frames())
            checkFrame(frame);
        return std::move(m_findings);
    }

private:
    struct Seen {
        const Text* text = nullptr;
        GlyphMask mask;
        stage::Rect shown;  // the ink the frame shows
    };

    void add(const std::string& kind, const Owner& owner, std::string node, std::string other, const stage::Rect& rect,
             std::string detail)
    {
        Finding finding;
        finding.kind = kind;
        finding.screenId = screenIdOf(owner);
        finding.node = std::move(node);
        finding.other = std::move(other);
        finding.rect = rect;
        finding.detail = std::move(detail);
        m_findings.push_back(std::move(finding));
    }

    // The paints drawn strictly between two places in the order, leaving out
    // those inside `skip` (an item's own decorations are not its backdrop).
    std::vector<const Paint*> paintsBetween(int after, int before, const stage::Node* skip = nullptr) const
    {
        std::vector<const Paint*> out;
        for (const Paint& paint : m_scene.paints())
            if (paint.order > after && paint.order < before && !(skip && LayoutScene::isWithin(paint.node, skip)))
                out.push_back(&paint);
        return out;
    }

    // Text that something of another layer is drawn over: a dialog's
    // dimming or panel, a toast, or, for text in a scrolling list, whatever
    // the list scrolls under (a header). Such text is not meant to be read now.
    bool underOverlay(const Seen& seen)
    {
        const Text& text = *seen.text;
        std::vector<const Paint*> over;
        for (const Paint& paint : m_scene.paints())
            if (paint.order > text.order &&
                (paint.owner.screen != text.owner.screen ||
                 (text.scroller && !LayoutScene::isWithin(paint.node, text.scroller))))
                over.push_back(&paint);
        return !over.empty() && m_coverage.coveredShare(over, seen.shown, kOverlayAlpha) >= kOverlayShare;
    }

    void checkText(const Seen& seen)
    {
        const Text& text = *seen.text;
        const std::string name = nameOfText(text);
        if (text.fontSize < LayoutCheck::kSmallestText - 0.01f)
            add("small-text", text.owner, name, "", seen.shown,
                format("%.0f px, below %.0f px", text.fontSize, LayoutCheck::kSmallestText));

        const stage::Rect& ink = seen.mask.ink;
        if (text.hasBox) {
            const stage::Size dimensions = text.label->getDimensions();
            const float slack = LayoutCheck::kSlack;
            // A box as high as the font size leaves the glyphs' ascent and
            // descent a little outside; a line too many is far outside.
            const float tallSlack = std::max(slack, text.fontSize * kGlyphOverhang);
            const bool wide = dimensions.width > 0 &&
                              (ink.getMinX() < text.box.getMinX() - slack || ink.getMaxX() > text.box.getMaxX() + slack);
            const bool tall = dimensions.height > 0 && (ink.getMinY() < text.box.getMinY() - tallSlack ||
                                                        ink.getMaxY() > text.box.getMaxY() + tallSlack);
            if (wide || tall)
                add("overflow", text.owner, name, "", ink,
                    format("text %.0fx%.0f in a box of %.0fx%.0f", ink.size.width, ink.size.height,
                           text.box.size.width, text.box.size.height));
        }

        // Cut by a clip that shows all of what the text belongs to: a list
        // scrolled half past an item cuts the item too, which is scrolling.
        const stage::Rect onScreen = intersection(ink, LayoutScene::screenRect());
        if (!contains(text.clip, onScreen, LayoutCheck::kSlack)) {
            auto item = text.item ? m_itemOf.find(text.item) : m_itemOf.end();
            const stage::Rect unit = item != m_itemOf.end() ? item->second->world : text.unit;
            if (contains(text.clip, unit, 0.5f))
                add("clipped", text.owner, name, "", onScreen,
                    format("%.0f of %.0f units wide shown", seen.shown.size.width, onScreen.size.width));
        }

        if (underOverlay(seen))
            return;
        const TextContrast contrast = measureContrast(seen.mask, m_frame, text.clip);
        const float needed = requiredContrast(text.fontSize, text.label->isBold());
        if (contrast.valid && contrast.ratio < needed - 0.005f)
            add("contrast", text.owner, name, "", seen.shown, format("%.1f:1, below %.1f:1", contrast.ratio, needed));
    }

    void checkPair(const Seen& a, const Seen& b)
    {
        const stage::Rect overlap = intersection(a.shown, b.shown);
        if (!meets(overlap))
            return;
        const Seen& lower = a.text->order < b.text->order ? a : b;
        const Seen& upper = &lower == &a ? b : a;
        if (m_coverage.coveredShare(paintsBetween(lower.text->order, upper.text->order), overlap, kBackdropAlpha) >=
            kBackdropShare)
            return;
        add("label-overlap", lower.text->owner, nameOfText(*lower.text), nameOfText(*upper.text), overlap,
            format("%.0fx%.0f overlap", overlap.size.width, overlap.size.height));
    }

    void checkOverItems(const Seen& seen)
    {
        const Text& text = *seen.text;
        for (const Item& item : m_scene.items()) {
            if (item.order >= text.order || LayoutScene::isWithin(text.node, item.sprite) || !item.sprite->getTexture())
                continue;
            const stage::Rect overlap = intersection(seen.shown, item.visible);
            if (!meets(overlap))
                continue;
            auto own = m_paintOf.find(item.sprite);
            if (own == m_paintOf.end() || m_coverage.coveredShare({own->second}, overlap, kOverlayAlpha) < kPictureShare)
                continue;
            if (m_coverage.coveredShare(paintsBetween(item.order, text.order, item.sprite), overlap, kBackdropAlpha) >=
                kBackdropShare)
                continue;
            add("label-over-item", text.owner, nameOfText(text), nameOfItem(item.sprite), overlap,
                format("%.0fx%.0f over the item's picture", overlap.size.width, overlap.size.height));
        }
    }

    void checkFrame(const Frame& frame)
    {
        const stage::Rect band = m_coverage.frameBand(frame, kFrameAlpha);
        if (isEmpty(band) || isEmpty(intersection(band, frame.clip)))
            return;
        const std::string name = "frame on " + nameOfItem(frame.item);
        const stage::Rect screen = LayoutScene::screenRect();
        if (!contains(screen, band, 0.5f)) {
            add("frame-off-screen", frame.owner, name, "", band, overhang(screen, band) + " past the screen's edge");
        } else if (!contains(frame.clip, band, 0.5f)) {
            add("frame-cut", frame.owner, name, "", band, overhang(frame.clip, band) + " cut off by its clip");
        }
        if (frame.owner.depth > 0) {
            const stage::Rect panel = m_scene.panelOf(frame.owner.screen);
            if (!isEmpty(panel) && !contains(panel, band, 0.5f))
                add("frame-off-panel", frame.owner, name, "", band, overhang(panel, band) + " past the dialog's panel");
        }

        const stage::Rect drawn = intersection(band, frame.clip);
        auto focused = frame.item ? m_itemOf.find(frame.item) : m_itemOf.end();
        const stage::Rect hole = focused != m_itemOf.end() ? focused->second->world : stage::Rect();
        for (const Item& item : m_scene.items()) {
            if (item.owner.screen != frame.owner.screen || item.sprite == frame.item ||
                (frame.item && (LayoutScene::isWithin(item.sprite, frame.item) ||
                                LayoutScene::isWithin(frame.item, item.sprite))))
                continue;
            const stage::Rect overlap = intersection(drawn, item.visible);
            if (!meets(overlap) || (!isEmpty(hole) && contains(hole, item.visible)))
                continue;
            add("frame-over-item", frame.owner, name, nameOfItem(item.sprite), overlap,
                format("%.0fx%.0f over the neighbour", overlap.size.width, overlap.size.height));
        }
    }

    // How far `inner` reaches out of `outer`, at its worst side.
    static std::string overhang(const stage::Rect& outer, const stage::Rect& inner)
    {
        const float worst = std::max({outer.getMinX() - inner.getMinX(), inner.getMaxX() - outer.getMaxX(),
                                      outer.getMinY() - inner.getMinY(), inner.getMaxY() - outer.getMaxY()});
        return format("%.0f units", std::ceil(worst));
    }

    const LayoutScene& m_scene;
    const stage::Image& m_frame;
    Coverage m_coverage;
    std::map<const MySprite*, const Item*> m_itemOf;
    std::map<const stage::Node*, const Paint*> m_paintOf;
    std::vector<Seen> m_seen;
    std::vector<Finding> m_findings;
};

}  // namespace

const std::vector<std::string>& findingKinds()
{
    static const std::vector<std::string> kinds = {
        "contrast",        "overflow",       "clipped",          "small-text",      "label-overlap",
        "label-over-item", "frame-off-screen", "frame-off-panel", "frame-cut",       "frame-over-item",
    };
    return kinds;
}

std::string describe(const Finding& finding)
{
    std::string where = finding.screenId >= 0 ? "screen " + std::to_string(finding.screenId) : "toast layer";
    std::string node = finding.node;
    if (!finding.other.empty())
        node += " / " + finding.other;
    char rect[96];
    std::snprintf(rect, sizeof rect, " at %.0f,%.0f %.0fx%.0f", std::floor(finding.rect.getMinX()),
                  std::floor(finding.rect.getMinY()), std::ceil(finding.rect.size.width),
                  std::ceil(finding.rect.size.height));
    return where + ": " + finding.kind + ": " + node + rect + ": " + finding.detail;
}

std::vector<Finding> LayoutCheck::check(const LayoutScene& scene, const stage::Image& frame)
{
    return Checker(scene, frame).run();
}

}  // namespace layout
