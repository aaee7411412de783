// A picture ready to paint: decoded once, premultiplied, immutable.
//
// Copies derived from it are kept with it: grey and tinted variants, the
// picture scaled to a size it is drawn at upright, and nine-slice pictures
// made at a drawn size. A copy is kept once its kind has been asked for a
// second time (a size seen in one frame of a zoom is made, drawn and let
// go); a few of each kind are kept, least recently used first out. Whether
// a copy was kept never changes a pixel: a copy made anew is the same.
#pragma once

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    // A picture whose pixels come later (decoded on another thread): clear,
    // of its final size, until receive() gives them.
    static RefPtr<Texture> createAwaiting(int width, int height);
    // The awaited pixels, of the same size; every copy made from the clear
    // stand-in goes. False (still clear) when the image is empty or of
    // another size.
    bool receive(Image&& image);
    bool isAwaiting() const { return m_awaiting; }

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    bool isOpaque() const { return m_opaque; }
    // The full path it was loaded from ("" for generated textures).
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    // Bytes of pixels held: the picture and every copy kept with it.
    size_t getByteSize() const;
    // Lets every kept copy go (they are made again when drawn).
    void dropCopies() const;

    // Stage-internal: the surface to paint for a given grey mode and tint.
    // The returned surface stays valid until the next call on this texture.
    cairo_surface_t* surfaceFor(GreyMode grey, Color3B tint) const;
    cairo_surface_t* nativeSurface() const { return m_surface; }
    // Stage-internal: the variant scaled to exactly width x height pixels;
    // null only when there is no memory for it. Valid as surfaceFor's.
    cairo_surface_t* scaledSurfaceFor(GreyMode grey, Color3B tint, int width, int height) const;
    bool hasScaledCopy(GreyMode grey, Color3B tint, int width, int height) const;
    // Stage-internal: scaled copies a frame is about to ask for, made side
    // by side on other threads (a new screen's first frame shrinks many
    // posters at once). scaledSurfaceFor takes each as if it made it then,
    // so what is kept is as without; the ones it did not take go with
    // dropCopiesMadeAhead, at the frame's end. The textures must live and
    // stay unchanged until then.
    struct ScaledCopy {
        const Texture* texture = nullptr;
        GreyMode grey{};
        Color3B tint;
        int width = 0, height = 0;
    };
    static void makeScaledCopies(const std::vector<ScaledCopy>& copies);
    void dropCopiesMadeAhead() const;
    // Stage-internal: a nine-slice picture made at a drawn size, so that a
    // frame at rest is copied, not stretched piece by piece. A key names the
    // variant, the cap insets (picture pixels) and the pieces' edges in the
    // made picture (whole pixels, from 0 to its width and height); `make`
    // paints a new one when none is kept. Valid as surfaceFor's.
    struct NineSliceKey {
        bool grey = false;
        Color3B tint;
        float pictureX[4] = {};
        float pictureY[4] = {};
        int edgeX[4] = {};
        int edgeY[4] = {};
        bool operator==(const NineSliceKey& other) const;
    };
    // A frame whose centre is clear is kept as two parts instead of whole,
    // about a quarter of the memory at a frame's usual sizes (a breathing
    // frame keeps one per step of its colour): the rows above and below the
    // hole, one band under the other, and the columns beside it, side by
    // side. Each part is kept on its own; a part's surface is valid until
    // the next call for the same part.
    enum class NineSlicePart { Whole, FrameRows, FrameColumns };
    cairo_surface_t* nineSliceSurfaceFor(const NineSliceKey& key, const std::function<cairo_surface_t*()>& make,
                                         NineSlicePart part = NineSlicePart::Whole) const;

    // True when every pixel of the region (picture pixels, top left origin)
    // is fully transparent: a frame's hollow centre need not be painted.
    // Answers are remembered per region.
    bool isRegionTransparent(const Rect& region) const;
    // The smallest rectangle (picture pixels, origin top left) holding every
    // pixel that is not fully transparent; the whole picture when opaque,
    // empty when it is clear all over. Found once.
    Rect getVisibleBounds() const;
    // Stage-internal: multiplies the channels of a premultiplied surface by
    // `tint`, as the tinted variants are made. Pixels inside `transparent`
    // (whole pixels, top left origin), known to be clear, are not visited.
    static void tintInPlace(cairo_surface_t* surface, Color3B tint, const Rect& transparent = Rect());
    // Stage-internal: takes over a surface reference (a label's rendering).
    static RefPtr<Texture> adopt(cairo_surface_t* surface, bool opaque);

private:
    Texture();
    struct Copies;

    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_opaque = false;
    bool m_awaiting = false;
    std::string m_path;
    std::unique_ptr<Copies> m_copies;
};

}  // namespace stage
