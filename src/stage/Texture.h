// A picture ready to paint: decoded once, premultiplied, immutable. Grey and
// tinted variants are derived on demand and kept with the texture, so an
// item drawn in grey or in a steady tint costs one conversion, not one a
// frame. Likewise a picture drawn at the same scaled size frame after frame
// (a poster in a list) gets a copy at that size, so that each frame copies
// pixels instead of filtering them again; sizes seen only once (a zoom in
// progress) are not kept.
#pragma once

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace stage {

class Image;
enum class GreyMode;

class Texture : public Ref {
public:
    // Null when the image is empty.
    static RefPtr<Texture> create(const Image& image);
    // Takes the image's pixels over when they are already in the texture's
    // format (a decoded JPEG is), so a freshly decoded file is not copied; the
    // image is left empty. Otherwise the same as create(const Image&).
    static RefPtr<Texture> create(Image&& image);
    ~Texture() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    bool isOpaque() const { return m_opaque; }
    // The full path it was loaded from ("" for generated textures).
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    // Stage-internal: the surface to paint for a given grey mode and tint.
    // Variants are cached (a few at a time); the returned surface stays valid
    // until the next call with another variant or the texture's end.
    cairo_surface_t* surfaceFor(GreyMode grey, Color3B tint) const;
    cairo_surface_t* nativeSurface() const { return m_surface; }
    // Stage-internal: the variant scaled to exactly width x height pixels,
    // or null the first time a size is asked for (draw it filtered then).
    cairo_surface_t* scaledSurfaceFor(GreyMode grey, Color3B tint, int width, int height) const;
    // True when every pixel of the region (picture pixels, top left origin)
    // is fully transparent: a frame's hollow centre need not be painted.
    // Answers are remembered per region.
    bool isRegionTransparent(const Rect& region) const;
    // Stage-internal: takes over a surface reference (a label's rendering).
    static RefPtr<Texture> adopt(cairo_surface_t* surface, bool opaque);

private:
    Texture() = default;

    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_opaque = false;
    std::string m_path;

    struct Variant {
        bool grey;
        Color3B tint;
        cairo_surface_t* surface;
        unsigned lastUse;
    };
    mutable std::vector<Variant> m_variants;
    mutable unsigned m_useCounter = 0;

    struct ScaledVariant {
        bool grey;
        Color3B tint;
        int width, height;
        cairo_surface_t* surface;  // null: seen once, not made yet
        unsigned lastUse;
    };
    mutable std::vector<ScaledVariant> m_scaled;

    struct RegionAnswer {
        Rect region;
        bool transparent;
    };
    mutable std::vector<RegionAnswer> m_regions;
};

}  // namespace stage
