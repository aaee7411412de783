#include "stage/Texture.h"

#include "stage/Image.h"
#include "stage/RenderCairo.h"
#include "stage/RenderContext.h"
#include "stage/SideBySide.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage {

namespace {

// Copies kept per texture. Variants: grey and a steady tint or two. Scaled:
// an item's resting and focused size, and a spare. Nine-slice: a focus frame
// at rest in each step of its breathing tint, and a spare.
constexpr size_t kMaxVariants = 4;
constexpr size_t kMaxScaled = 3;
constexpr size_t kMaxNineSlices = 10;
// Kinds of copy asked for once and remembered, so that a second request
// keeps what it makes: more than a breathing cycle's colours and a zoom's sizes.
constexpr size_t kMaxSeen = 32;

size_t bytesOf(cairo_surface_t* surface)
{
    return surface ? size_t(cairo_image_surface_get_stride(surface)) * size_t(cairo_image_surface_get_height(surface))
                   : 0;
}

// Copies of one kind, by key: kept ones (least recently used first out), the
// last one made but not kept, and the keys asked for once.
template <typename Key>
class MadeCopies {
public:
    explicit MadeCopies(size_t most) : m_most(most) {}
    ~MadeCopies() { clear(); }
    MadeCopies(const MadeCopies&) = delete;
    MadeCopies& operator=(const MadeCopies&) = delete;

    cairo_surface_t* find(const Key& key, unsigned use)
    {
        for (Entry& entry : m_kept)
            if (entry.key == key) {
                entry.lastUse = use;
                return entry.surface;
            }
        if (m_loose.surface && m_loose.key == key) {
            // Asked for again: worth keeping.
            cairo_surface_t* surface = m_loose.surface;
            m_loose.surface = nullptr;
            keep(key, surface, use);
            return surface;
        }
        return nullptr;
    }

    bool holds(const Key& key) const
    {
        if (m_loose.surface && m_loose.key == key)
            return true;
        return std::any_of(m_kept.begin(), m_kept.end(), [&](const Entry& entry) { return entry.key == key; });
    }

    // Takes `surface` over: kept when its key was asked for before, else
    // held loosely until the next one is made.
    cairo_surface_t* add(const Key& key, cairo_surface_t* surface, unsigned use)
    {
        auto seen = std::find(m_seen.begin(), m_seen.end(), key);
        if (seen != m_seen.end()) {
            m_seen.erase(seen);
            keep(key, surface, use);
            return surface;
        }
        if (m_seen.size() >= kMaxSeen)
            m_seen.erase(m_seen.begin());
        m_seen.push_back(key);
        if (m_loose.surface)
            cairo_surface_destroy(m_loose.surface);
        m_loose = Entry{key, surface, use};
        return surface;
    }

    size_t bytes() const
    {
        size_t total = bytesOf(m_loose.surface);
        for (const Entry& entry : m_kept)
            total += bytesOf(entry.surface);
        return total;
    }

    void clear()
    {
        for (Entry& entry : m_kept)
            cairo_surface_destroy(entry.surface);
        m_kept.clear();
        if (m_loose.surface)
            cairo_surface_destroy(m_loose.surface);
        m_loose = Entry();
    }

    template <typename Visit>
    void forEach(const Visit& visit)
    {
        for (Entry& entry : m_kept)
            visit(entry.key, entry.surface);
        if (m_loose.surface)
            visit(m_loose.key, m_loose.surface);
    }

private:
    struct Entry {
        Key key{};
        cairo_surface_t* surface = nullptr;
        unsigned lastUse = 0;
    };

    void keep(const Key& key, cairo_surface_t* surface, unsigned use)
    {
        if (m_kept.size() >= m_most) {
            auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
                                           [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            cairo_surface_destroy(oldest->surface);
            m_kept.erase(oldest);
        }
        m_kept.push_back(Entry{key, surface, use});
    }

    size_t m_most;
    std::vector<Entry> m_kept;
    Entry m_loose;
    std::vector<Key> m_seen;
};

struct VariantKey {
    bool grey = false;
    Color3B tint;
    bool operator==(const VariantKey& o) const { return grey == o.grey && tint == o.tint; }
};

struct ScaledKey {
    bool grey = false;
    Color3B tint;
    int width = 0, height = 0;
    bool operator==(const ScaledKey& o) const
    {
        return grey == o.grey && tint == o.tint && width == o.width && height == o.height;
    }
};

// Pixels a variant made in place leaves as they are (they are transparent).
struct Hole {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Writes the variant into `out` (same size and format as `source`; it may be
// `source` itself, and then `hole` is skipped), or into a new surface when
// `out` is null.
cairo_surface_t* makeVariant(cairo_surface_t* source, bool grey, Color3B tint, cairo_surface_t* out = nullptr,
                             Hole hole = Hole())
{
    cairo_surface_flush(source);
    cairo_format_t format = cairo_image_surface_get_format(source);
    int width = cairo_image_surface_get_width(source);
    int height = cairo_image_surface_get_height(source);
    if (!out)
        out = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS)
        return out;
    cairo_surface_flush(out);
    const uint8_t* in = cairo_image_surface_get_data(source);
    uint8_t* dst = cairo_image_surface_get_data(out);
    int inStride = cairo_image_surface_get_stride(source);
    int outStride = cairo_image_surface_get_stride(out);
    bool opaque = format == CAIRO_FORMAT_RGB24;
    // Each channel scaled by its tint, read from a table: premultiplied
    // channels stay premultiplied under both a weighted sum and a
    // per-channel scale, so no division is needed.
    uint32_t scaledR[256], scaledG[256], scaledB[256];
    for (uint32_t v = 0; v < 256; ++v) {
        scaledR[v] = ((v * tint.r + 127) / 255) << 16;
        scaledG[v] = ((v * tint.g + 127) / 255) << 8;
        scaledB[v] = (v * tint.b + 127) / 255;
    }
    if (out != source)
        hole = Hole();
    auto convert = [&](const uint32_t* src, uint32_t* row, int from, int to) {
        for (int x = from; x < to; ++x) {
            uint32_t p = src[x];
            if (p == 0 && !opaque) {
                row[x] = 0;  // transparent stays transparent
                continue;
            }
            uint32_t a = opaque ? 255 : p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (grey) {
                uint32_t l = (77 * r + 150 * g + 29 * b + 128) >> 8;
                r = g = b = l;
            }
            row[x] = (a << 24) | scaledR[r] | scaledG[g] | scaledB[b];
        }
    };
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(in + size_t(y) * size_t(inStride));
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(outStride));
        if (y >= hole.y0 && y < hole.y1 && hole.x0 < hole.x1) {
            convert(src, row, 0, std::min(hole.x0, width));
            convert(src, row, std::max(hole.x1, 0), width);
        } else {
            convert(src, row, 0, width);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// The mean of four premultiplied pixels, rounded, two channels at a time.
uint32_t average(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    constexpr uint32_t kLanes = 0x00ff00ff;
    uint32_t redBlue = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + 0x00020002;
    uint32_t alphaGreen = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) +
                          0x00020002;
    return ((redBlue >> 2) & kLanes) | (((alphaGreen >> 2) & kLanes) << 8);
}

// A surface of half the columns and/or rows of `source` (rounded up; an odd
// last one is averaged with itself), each pixel the mean of those it stands
// for. The caller checks the result's status.
cairo_surface_t* halve(cairo_surface_t* source, bool columns, bool rows)
{
    cairo_surface_flush(source);
    const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
    const int outWidth = columns ? (width + 1) / 2 : width, outHeight = rows ? (height + 1) / 2 : height;
    cairo_surface_t* out = cairo_image_surface_create(cairo_image_surface_get_format(source), outWidth, outHeight);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS)
        return out;
    const uint8_t* in = cairo_image_surface_get_data(source);
    uint8_t* dst = cairo_image_surface_get_data(out);
    const size_t inStride = size_t(cairo_image_surface_get_stride(source));
    const size_t outStride = size_t(cairo_image_surface_get_stride(out));
    for (int y = 0; y < outHeight; ++y) {
        const int y0 = rows ? 2 * y : y, y1 = rows ? std::min(2 * y + 1, height - 1) : y;
        const auto* upper = reinterpret_cast<const uint32_t*>(in + size_t(y0) * inStride);
        const auto* lower = reinterpret_cast<const uint32_t*>(in + size_t(y1) * inStride);
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * outStride);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = columns ? 2 * x : x, x1 = columns ? std::min(2 * x + 1, width - 1) : x;
            row[x] = average(upper[x0], upper[x1], lower[x0], lower[x1]);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

struct Texture::Copies {
    MadeCopies<VariantKey> variants{kMaxVariants};
    MadeCopies<ScaledKey> scaled{kMaxScaled};
    MadeCopies<NineSliceKey> nineSlices{kMaxNineSlices};
    MadeCopies<NineSliceKey> frameRows{kMaxNineSlices};
    MadeCopies<NineSliceKey> frameColumns{kMaxNineSlices};
    unsigned useCounter = 0;
    // Scaled copies made ahead on other threads for this frame
    // (makeScaledCopies), taken by scaledSurfaceFor as if it made them.
    std::vector<std::pair<ScaledKey, cairo_surface_t*>> madeAhead;

    MadeCopies<NineSliceKey>& nineSlicePart(NineSlicePart part)
    {
        switch (part) {
        case NineSlicePart::FrameRows: return frameRows;
        case NineSlicePart::FrameColumns: return frameColumns;
        case NineSlicePart::Whole: break;
        }
        return nineSlices;
    }

    struct RegionAnswer {
        Rect region;
        bool transparent;
    };
    std::vector<RegionAnswer> regions;
    bool visibleKnown = false;
    Rect visible;
};

Texture::Texture() : m_copies(std::make_unique<Copies>()) {}

RefPtr<Texture> Texture::create(const Image& image)
{
    cairo_surface_t* source = image.nativeSurface();
    if (!source)
        return nullptr;
    // The texture keeps its own copy: an Image may be changed after this.
    cairo_format_t format = image.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* copy = cairo_image_surface_create(format, image.getWidth(), image.getHeight());
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    return adopt(copy, image.isOpaque());
}

RefPtr<Texture> Texture::create(Image&& image)
{
    cairo_surface_t* source = image.nativeSurface();
    if (!source)
        return nullptr;
    cairo_format_t wanted = image.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    if (cairo_image_surface_get_format(source) != wanted)
        return create(static_cast<const Image&>(image));
    bool opaque = image.isOpaque();
    cairo_surface_reference(source);
    image = Image();
    cairo_surface_flush(source);
    return adopt(source, opaque);
}

RefPtr<Texture> Texture::adopt(cairo_surface_t* surface, bool opaque)
{
    if (!surface)
        return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    RefPtr<Texture> texture(new Texture());
    texture->m_surface = surface;
    texture->m_width = cairo_image_surface_get_width(surface);
    texture->m_height = cairo_image_surface_get_height(surface);
    texture->m_opaque = opaque || cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    return texture;
}

RefPtr<Texture> Texture::createAwaiting(int width, int height)
{
    // Cleared memory is not touched before it is drawn, so a stand-in that
    // is replaced before any frame shows it costs no pixels.
    RefPtr<Texture> texture = adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), false);
    if (texture)
        texture->m_awaiting = true;
    return texture;
}

bool Texture::receive(Image&& image)
{
    RefPtr<Texture> made = create(std::move(image));
    if (!made || made->m_width != m_width || made->m_height != m_height)
        return false;
    std::swap(m_surface, made->m_surface);
    m_opaque = made->m_opaque;
    m_awaiting = false;
    m_copies = std::make_unique<Copies>();
    return true;
}

Texture::~Texture()
{
    m_copies.reset();
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

size_t Texture::getByteSize() const
{
    return bytesOf(m_surface) + m_copies->variants.bytes() + m_copies->scaled.bytes() + m_copies->nineSlices.bytes() +
           m_copies->frameRows.bytes() + m_copies->frameColumns.bytes();
}

void Texture::dropCopies() const
{
    dropCopiesMadeAhead();
    m_copies->variants.clear();
    m_copies->scaled.clear();
    m_copies->nineSlices.clear();
    m_copies->frameRows.clear();
    m_copies->frameColumns.clear();
}

cairo_surface_t* Texture::surfaceFor(GreyMode grey, Color3B tint) const
{
    VariantKey key{grey == GreyMode::On, tint};
    if (!key.grey && tint == Color3B::white())
        return m_surface;
    unsigned use = ++m_copies->useCounter;
    if (cairo_surface_t* kept = m_copies->variants.find(key, use))
        return kept;
    cairo_surface_t* surface = makeVariant(m_surface, key.grey, tint);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return m_surface;
    }
    return m_copies->variants.add(key, surface, use);
}

void Texture::tintInPlace(cairo_surface_t* surface, Color3B tint, const Rect& transparent)
{
    if (!surface || tint == Color3B::white())
        return;
    Hole hole{int(transparent.getMinX()), int(transparent.getMinY()), int(transparent.getMaxX()),
              int(transparent.getMaxY())};
    makeVariant(surface, false, tint, surface, hole);
}

bool Texture::NineSliceKey::operator==(const NineSliceKey& o) const
{
    return grey == o.grey && tint == o.tint && std::equal(pictureX, pictureX + 4, o.pictureX) &&
           std::equal(pictureY, pictureY + 4, o.pictureY) && std::equal(edgeX, edgeX + 4, o.edgeX) &&
           std::equal(edgeY, edgeY + 4, o.edgeY);
}

cairo_surface_t* Texture::nineSliceSurfaceFor(const NineSliceKey& key, const std::function<cairo_surface_t*()>& make,
                                              NineSlicePart part) const
{
    unsigned use = ++m_copies->useCounter;
    MadeCopies<NineSliceKey>& copies = m_copies->nineSlicePart(part);
    if (cairo_surface_t* kept = copies.find(key, use))
        return kept;
    cairo_surface_t* surface = make();
    if (!surface)
        return nullptr;
    return copies.add(key, surface, use);
}

bool Texture::isRegionTransparent(const Rect& region) const
{
    constexpr size_t kMaxRegions = 16;
    if (m_opaque)
        return false;
    std::vector<Copies::RegionAnswer>& regions = m_copies->regions;
    for (const Copies::RegionAnswer& answer : regions)
        if (answer.region == region)
            return answer.transparent;
    int x0 = std::max(0, int(std::floor(region.getMinX()))), y0 = std::max(0, int(std::floor(region.getMinY())));
    int x1 = std::min(m_width, int(std::ceil(region.getMaxX()))), y1 = std::min(m_height, int(std::ceil(region.getMaxY())));
    bool transparent = true;
    cairo_surface_flush(m_surface);
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = y0; y < y1 && transparent; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = x0; x < x1; ++x)
            if (row[x] >> 24) {
                transparent = false;
                break;
            }
    }
    if (regions.size() >= kMaxRegions)
        regions.erase(regions.begin());
    regions.push_back(Copies::RegionAnswer{region, transparent});
    return transparent;
}

Rect Texture::getVisibleBounds() const
{
    if (m_opaque)
        return Rect(0, 0, float(m_width), float(m_height));
    if (m_copies->visibleKnown)
        return m_copies->visible;
    const PixelRect box = render::visibleBoxOf(m_surface, PixelRect{0, 0, m_width, m_height});
    m_copies->visible = box.isEmpty() ? Rect()
                                      : Rect(float(box.x), float(box.y), float(box.width), float(box.height));
    m_copies->visibleKnown = true;
    return m_copies->visible;
}

namespace {

// Shrinking to width x height pixels, pairs of pixels are averaged until
// less than half is left to lose, and bilinear filtering does the rest
// (paintScaledBand), so every source pixel counts: cairo's own averaging filter
// costs tens of times as much (a poster made at its tile's size took
// 6-10 ms). The halved picture, or null with `failed` false when none is
// needed; null with `failed` true without memory.
// Whether shrinking a picture of fromWidth x fromHeight to width x height
// begins with a halving.
bool halves(int width, int height, int fromWidth, int fromHeight)
{
    return width * 2 <= fromWidth || height * 2 <= fromHeight;
}

cairo_surface_t* halveTowards(cairo_surface_t* source, int width, int height, bool& failed)
{
    failed = false;
    cairo_surface_t* reduced = nullptr;
    int fromWidth = cairo_image_surface_get_width(source), fromHeight = cairo_image_surface_get_height(source);
    while (halves(width, height, fromWidth, fromHeight)) {
        cairo_surface_t* half = halve(reduced ? reduced : source, width * 2 <= fromWidth, height * 2 <= fromHeight);
        if (reduced)
            cairo_surface_destroy(reduced);
        reduced = half;
        if (cairo_surface_status(reduced) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(reduced);
            failed = true;
            return nullptr;
        }
        fromWidth = cairo_image_surface_get_width(reduced);
        fromHeight = cairo_image_surface_get_height(reduced);
    }
    return reduced;
}

// Another thread's surface over the same pixels: the shared one is only
// read through it, as cairo's and pixman's reference counts on it are not
// for several threads.
cairo_surface_t* viewOf(const cairo_surface_t* surface, unsigned char* data)
{
    auto* shared = const_cast<cairo_surface_t*>(surface);
    return cairo_image_surface_create_for_data(data, cairo_image_surface_get_format(shared),
                                               cairo_image_surface_get_width(shared),
                                               cairo_image_surface_get_height(shared),
                                               cairo_image_surface_get_stride(shared));
}

// A copy is filtered in bands of kBandRows rows: the same bands whether
// this thread paints them all in the frame or several threads share them
// ahead of it. Pixman steps its filter weights from row to row within one
// paint, so a band begun at another row could round a few pixels otherwise:
// the bands, not the threads, decide the pixels.
constexpr int kBandRows = 128;

int bandCount(cairo_surface_t* into) { return (cairo_image_surface_get_height(into) + kBandRows - 1) / kBandRows; }

// Band `band` of `into`, painted with `from` scaled to its size, with
// bilinear filtering. A copy of one band is painted uncut.
void paintScaledBand(cairo_surface_t* from, cairo_surface_t* into, int band)
{
    const int width = cairo_image_surface_get_width(into), height = cairo_image_surface_get_height(into);
    cairo_t* cr = cairo_create(into);
    if (height > kBandRows) {
        const int first = band * kBandRows;
        cairo_rectangle(cr, 0, first, width, std::min(kBandRows, height - first));
        cairo_clip(cr);
    }
    cairo_scale(cr, double(width) / cairo_image_surface_get_width(from),
                double(height) / cairo_image_surface_get_height(from));
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// `source` scaled to width x height pixels; null without memory.
cairo_surface_t* makeScaled(cairo_surface_t* source, int width, int height)
{
    bool failed = false;
    cairo_surface_t* reduced = halveTowards(source, width, height, failed);
    if (failed)
        return nullptr;
    cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(source), width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        if (reduced)
            cairo_surface_destroy(reduced);
        return nullptr;
    }
    for (int band = 0; band < bandCount(copy); ++band)
        paintScaledBand(reduced ? reduced : source, copy, band);
    cairo_surface_flush(copy);
    if (reduced)
        cairo_surface_destroy(reduced);
    return copy;
}

// Copies made ahead smaller than this are left to the frame: starting a
// thread costs about as much as shrinking a picture of this size.
constexpr long kMadeAheadPixels = 64 * 64;
// One copy made ahead smaller than this is made as fast by this thread
// alone as with helpers started for it.
constexpr long kOneCopySideBySidePixels = 256 * 1024;

}  // namespace

cairo_surface_t* Texture::scaledSurfaceFor(GreyMode grey, Color3B tint, int width, int height) const
{
    ScaledKey key{grey == GreyMode::On, tint, width, height};
    unsigned use = ++m_copies->useCounter;
    if (cairo_surface_t* kept = m_copies->scaled.find(key, use))
        return kept;
    // The copy is made the same way whether or not it is kept, or made
    // ahead, so a picture looks the same at this size in every frame,
    // whatever was drawn before.
    std::vector<std::pair<ScaledKey, cairo_surface_t*>>& ahead = m_copies->madeAhead;
    for (auto it = ahead.begin(); it != ahead.end(); ++it)
        if (it->first == key) {
            cairo_surface_t* copy = it->second;
            ahead.erase(it);
            return m_copies->scaled.add(key, copy, use);
        }
    cairo_surface_t* copy = makeScaled(surfaceFor(grey, tint), width, height);
    return copy ? m_copies->scaled.add(key, copy, use) : nullptr;
}

bool Texture::hasScaledCopy(GreyMode grey, Color3B tint, int width, int height) const
{
    const ScaledKey key{grey == GreyMode::On, tint, width, height};
    return m_copies->scaled.holds(key) ||
           std::any_of(m_copies->madeAhead.begin(), m_copies->madeAhead.end(),
                       [&](const std::pair<ScaledKey, cairo_surface_t*>& made) { return made.first == key; });
}

void Texture::dropCopiesMadeAhead() const
{
    for (const auto& made : m_copies->madeAhead)
        cairo_surface_destroy(made.second);
    m_copies->madeAhead.clear();
}

void Texture::makeScaledCopies(const std::vector<ScaledCopy>& wanted)
{
    struct Job {
        const Texture* texture;
        ScaledKey key;
        cairo_surface_t* source;  // a reference held while the job runs
        unsigned char* sourceData;
        cairo_surface_t* reduced = nullptr;
        bool failed = false;
        cairo_surface_t* made = nullptr;
        unsigned char* fromData = nullptr;
        unsigned char* madeData = nullptr;
    };
    std::vector<Job> jobs;
    for (const ScaledCopy& copy : wanted) {
        const Texture& texture = *copy.texture;
        if (texture.m_awaiting || copy.width <= 0 || copy.height <= 0 ||
            long(copy.width) * copy.height < kMadeAheadPixels ||
            texture.hasScaledCopy(copy.grey, copy.tint, copy.width, copy.height))
            continue;
        const ScaledKey key{copy.grey == GreyMode::On, copy.tint, copy.width, copy.height};
        if (std::any_of(jobs.begin(), jobs.end(),
                        [&](const Job& job) { return job.texture == &texture && job.key == key; }))
            continue;
        // The variant is made here, on this thread; a later call may let it
        // go, so the job holds it.
        cairo_surface_t* source = texture.surfaceFor(copy.grey, copy.tint);
        if (!source)
            continue;
        cairo_surface_flush(source);
        jobs.push_back(Job{&texture, key, cairo_surface_reference(source), cairo_image_surface_get_data(source)});
    }
    if (jobs.empty())
        return;
    // The halvings side by side, a copy to a thread; then every band of
    // every copy. One small copy is made as fast by this thread alone.
    const bool alone = jobs.size() == 1 && long(jobs[0].key.width) * jobs[0].key.height < kOneCopySideBySidePixels;
    const unsigned helpers = alone ? 0 : sideBySideHelpers();
    const bool halving = std::any_of(jobs.begin(), jobs.end(), [](const Job& job) {
        return halves(job.key.width, job.key.height, cairo_image_surface_get_width(job.source),
                      cairo_image_surface_get_height(job.source));
    });
    runSideBySide(halving ? jobs.size() : 0, helpers, [&jobs](size_t index) {
        Job& job = jobs[index];
        cairo_surface_t* own = viewOf(job.source, job.sourceData);
        job.reduced = halveTowards(own, job.key.width, job.key.height, job.failed);
        cairo_surface_destroy(own);
    });
    struct Band {
        Job* job;
        int band;
    };
    std::vector<Band> bands;
    for (Job& job : jobs) {
        if (job.failed)
            continue;
        job.made = cairo_image_surface_create(cairo_image_surface_get_format(job.source), job.key.width,
                                              job.key.height);
        if (cairo_surface_status(job.made) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(job.made);
            job.made = nullptr;
            continue;
        }
        cairo_surface_t* from = job.reduced ? job.reduced : job.source;
        cairo_surface_flush(from);
        job.fromData = cairo_image_surface_get_data(from);
        job.madeData = cairo_image_surface_get_data(job.made);
        for (int band = 0; band < bandCount(job.made); ++band)
            bands.push_back(Band{&job, band});
    }
    runSideBySide(bands.size(), helpers, [&bands](size_t index) {
        const Job& job = *bands[index].job;
        cairo_surface_t* from = viewOf(job.reduced ? job.reduced : job.source, job.fromData);
        cairo_surface_t* into = viewOf(job.made, job.madeData);
        paintScaledBand(from, into, bands[index].band);
        cairo_surface_flush(into);
        cairo_surface_destroy(into);
        cairo_surface_destroy(from);
    });
    for (Job& job : jobs) {
        // Painted through other threads' views, handed over as they joined.
        if (job.made) {
            cairo_surface_mark_dirty(job.made);
            cairo_surface_flush(job.made);
            job.texture->m_copies->madeAhead.emplace_back(job.key, job.made);
        }
        if (job.reduced)
            cairo_surface_destroy(job.reduced);
        cairo_surface_destroy(job.source);
    }
}

}  // namespace stage
