#include "stage/Texture.h"

#include "stage/Image.h"
#include "stage/RenderContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// A focus frame that breathes through a tint cycle touches a handful of
// colours a second; four variants keep the steady ones warm.
constexpr size_t kMaxVariants = 4;
// Scaled copies kept per texture (normal and focused size, and a spare), and
// sizes remembered as seen once.
constexpr size_t kMaxScaled = 3;
constexpr size_t kMaxSeen = 4;

// Writes the variant into `out` (same size and format as `source`), or into a
// new surface when `out` is null.
cairo_surface_t* makeVariant(cairo_surface_t* source, bool grey, Color3B tint, cairo_surface_t* out = nullptr)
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
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(in + size_t(y) * size_t(inStride));
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(outStride));
        for (int x = 0; x < width; ++x) {
            uint32_t p = src[x];
            uint32_t a = opaque ? 255 : p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Premultiplied channels stay premultiplied under both a weighted
            // sum and a per-channel scale, so no division is needed.
            if (grey) {
                uint32_t l = (77 * r + 150 * g + 29 * b + 128) >> 8;
                r = g = b = l;
            }
            r = (r * tint.r + 127) / 255;
            g = (g * tint.g + 127) / 255;
            b = (b * tint.b + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace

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

Texture::~Texture()
{
    for (ScaledVariant& scaled : m_scaled)
        if (scaled.surface)
            cairo_surface_destroy(scaled.surface);
    for (Variant& variant : m_variants)
        cairo_surface_destroy(variant.surface);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

cairo_surface_t* Texture::surfaceFor(GreyMode grey, Color3B tint) const
{
    bool isGrey = grey == GreyMode::On;
    if (!isGrey && tint == Color3B::white())
        return m_surface;
    ++m_useCounter;
    for (Variant& variant : m_variants)
        if (variant.grey == isGrey && variant.tint == tint) {
            variant.lastUse = m_useCounter;
            return variant.surface;
        }
    if (m_variants.size() >= kMaxVariants) {
        // A tint animation asks for a new colour every frame: recompute into
        // the least recently used variant's pixels instead of allocating.
        size_t oldest = 0;
        for (size_t i = 1; i < m_variants.size(); ++i)
            if (m_variants[i].lastUse < m_variants[oldest].lastUse)
                oldest = i;
        Variant& reused = m_variants[oldest];
        makeVariant(m_surface, isGrey, tint, reused.surface);
        reused.grey = isGrey;
        reused.tint = tint;
        reused.lastUse = m_useCounter;
        return reused.surface;
    }
    cairo_surface_t* surface = makeVariant(m_surface, isGrey, tint);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return m_surface;
    }
    m_variants.push_back(Variant{isGrey, tint, surface, m_useCounter});
    return surface;
}

bool Texture::isRegionTransparent(const Rect& region) const
{
    constexpr size_t kMaxRegions = 16;
    if (m_opaque)
        return false;
    for (const RegionAnswer& answer : m_regions)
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
    if (m_regions.size() >= kMaxRegions)
        m_regions.erase(m_regions.begin());
    m_regions.push_back(RegionAnswer{region, transparent});
    return transparent;
}

cairo_surface_t* Texture::scaledSurfaceFor(GreyMode grey, Color3B tint, int width, int height) const
{
    bool isGrey = grey == GreyMode::On;
    ++m_useCounter;
    ScaledVariant* found = nullptr;
    for (ScaledVariant& scaled : m_scaled)
        if (scaled.grey == isGrey && scaled.tint == tint && scaled.width == width && scaled.height == height) {
            found = &scaled;
            break;
        }
    if (found && found->surface) {
        found->lastUse = m_useCounter;
        return found->surface;
    }
    if (!found) {
        // First sight of this size: remember it, let the caller filter.
        size_t seen = 0, oldest = m_scaled.size();
        for (size_t i = 0; i < m_scaled.size(); ++i)
            if (!m_scaled[i].surface) {
                ++seen;
                if (oldest == m_scaled.size() || m_scaled[i].lastUse < m_scaled[oldest].lastUse)
                    oldest = i;
            }
        if (seen >= kMaxSeen)
            m_scaled.erase(m_scaled.begin() + long(oldest));
        m_scaled.push_back(ScaledVariant{isGrey, tint, width, height, nullptr, m_useCounter});
        return nullptr;
    }

    // Second sight: make the copy once, with a filter that averages every
    // source pixel when shrinking (better than bilinear, and paid only once).
    cairo_surface_t* source = surfaceFor(grey, tint);
    cairo_format_t format = cairo_image_surface_get_format(source);
    cairo_surface_t* copy = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_scale(cr, double(width) / m_width, double(height) / m_height);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    found->surface = copy;
    found->lastUse = m_useCounter;

    size_t made = 0;
    for (const ScaledVariant& scaled : m_scaled)
        if (scaled.surface)
            ++made;
    if (made > kMaxScaled) {
        // The copy just made is the most recent, so it is never the one to go.
        size_t oldest = m_scaled.size();
        for (size_t i = 0; i < m_scaled.size(); ++i)
            if (m_scaled[i].surface && (oldest == m_scaled.size() || m_scaled[i].lastUse < m_scaled[oldest].lastUse))
                oldest = i;
        cairo_surface_destroy(m_scaled[oldest].surface);
        m_scaled.erase(m_scaled.begin() + long(oldest));
    }
    return copy;
}

}  // namespace stage
