// The drawing context of a frame: a cairo context over an image surface (the
// screen's frame buffer, or any Image). Callers work in design coordinates with
// the origin at the bottom left and y growing upwards; the flip to the
// picture's top-left origin happens once, in the root transform.
//
// A context belongs to one thread at a time. Drawing allocates pixels only for
// the copies a texture keeps (grey, tinted, scaled: made once) and for each
// group (a cross-fade, an inverted clip), which gets a fresh offscreen layer;
// a part of a picture is sampled through a view of it, never copied.
#pragma once

#include "stage/Geometry.h"
#include "stage/Occlusion.h"
#include "stage/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace stage {

class DamageRegion;
class Image;
class Texture;

// Offscreen layers of the whole picture, kept from one frame to the next and
// from one cross-fade to the next: a scene cross-fading is drawn into such a
// layer every frame, and fresh memory for one costs page faults on 8 MB,
// more than the drawing. Up to kKeptSpares layers, as many as a cross-fade
// holds at once, stay between frames; more are let go at a frame's end.
// User-interface thread only, like the contexts that draw with it.
class LayerCache {
public:
    // The one the frames are drawn with. Never destroyed: a transition may
    // give its kept layer back during static destruction.
    static LayerCache& shared();

    LayerCache() = default;
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // A layer of that size (contents undefined), or null without memory.
    cairo_surface_t* take(int width, int height);
    void giveBack(cairo_surface_t* layer);
    // Lets go of the spares beyond kKeptSpares, the oldest first.
    void endFrame();
    size_t getSpareCount() const { return m_spare.size(); }
    static constexpr size_t kKeptSpares = 2;

private:
    std::vector<cairo_surface_t*> m_spare;  // the most recently given back last
};

// A layer its owner keeps with what was drawn into it, to composite again in
// later frames without drawing it again (a cross-fade's outgoing scene while
// it does not change). It remembers the shape of the frame it was drawn for.
// Its memory comes from, and goes back to, LayerCache::shared().
class KeptLayer {
public:
    KeptLayer() = default;
    ~KeptLayer() { drop(); }
    KeptLayer(const KeptLayer&) = delete;
    KeptLayer& operator=(const KeptLayer&) = delete;

    // Lets the pixels go.
    void drop();
    bool isDrawn() const { return m_surface && m_drawn; }

private:
    friend class RenderContext;
    cairo_surface_t* m_surface = nullptr;
    Size m_designSize;
    bool m_drawn = false;
};

enum class GreyMode { Off, On };

// How a texture region is painted: opacity and a colour that multiplies the
// picture's channels (white leaves it unchanged).
struct TextureStyle {
    uint8_t opacity = 255;
    Color3B tint = Color3B::white();
    GreyMode grey = GreyMode::Off;
    // While the node zooms: its world transform once the zoom has settled.
    // The picture is then drawn from the copy made for that size, stretched
    // pixel by pixel to where it stands now (see Node::setSettledScale).
    const AffineTransform* settled = nullptr;
};

class RenderContext {
public:
    // Draws into `target`, whose pixels span the design area `designSize`
    // (stretched in both directions). The image must outlive the context and
    // keep its size while the context exists.
    RenderContext(Image& target, Size designSize);
    // Design area = the image's own pixel size.
    explicit RenderContext(Image& target);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    const Size& getDesignSize() const { return m_designSize; }
    int getPixelWidth() const { return m_pixelWidth; }
    int getPixelHeight() const { return m_pixelHeight; }

    // Limits everything drawn from now on, the clear included, to one box of
    // whole device pixels (x, y from the top left, width, height): a part of
    // the frame that changed. Call it before drawing. The pixels drawn inside
    // the box are those of a drawing of the whole, except where a drawing
    // that cairo renders differently when cut (a picture filtered while
    // scaled or turned, a slanted antialiased edge) crosses the box's edge:
    // those are reported (getInexactBounds), and the caller draws again over
    // a box that holds them whole.
    using PixelBox = PixelRect;
    void limitTo(const PixelBox& box);
    bool isLimited() const { return m_limited; }
    // True when the design-space rectangle cannot reach the limit box (a
    // subtree that may be skipped); false when not limited.
    bool isOutsideLimit(const Rect& designRect) const;
    // Device box of the drawings that crossed the limit's edge inexactly;
    // width 0 when there were none.
    const PixelBox& getInexactBounds() const { return m_inexact; }

    // Fills the whole target, ignoring clips and groups. The fill is put off
    // until something is drawn, and skipped when that is an opaque picture
    // covering the whole target (a screen's background).
    void clear(Color4B color);

    // Everything drawn until the matching popGroup goes to an offscreen
    // layer, which is then composited with the given opacity (a cross-fade
    // draws each scene this way). With a layer cache, a group outside any
    // clip and group takes its layer from there.
    void pushGroup();
    void popGroup(uint8_t opacity);
    void useLayerCache(LayerCache* layers) { m_layers = layers; }
    // A group drawn into `kept`, which holds the pixels afterwards; false,
    // with nothing pushed, where a group would be cut by anything (a clip,
    // a group, a limit box) or nothing is painted. popGroup ends it.
    bool pushKeptGroup(KeptLayer& kept);
    // Composites what a kept group drew, as its popGroup did; false, with
    // nothing drawn, when it was drawn for another frame or not at all.
    bool paintKept(const KeptLayer& kept, uint8_t opacity);
    // Draws a kept group's pixels again where `damage` (design space) says
    // they changed, each part cleared and drawn by `draw` into a context
    // limited to it, as the renderer repaints a frame; the rest stays as
    // drawn. False, with nothing changed, when the layer was drawn for
    // another frame or not at all, or the damage is the whole picture;
    // then the caller draws the group whole. paintKept composites it after.
    bool patchKept(KeptLayer& kept, const DamageRegion& damage, const std::function<void(RenderContext&)>& draw);
    bool isMeasuring() const { return m_measuring; }
    // Pictures drawn so far while their pixels were still awaited (drawn
    // clear): a drawing kept for later frames without any is not changed
    // by pictures arriving.
    size_t getAwaitedDrawn() const { return m_awaitedDrawn; }

    // A rectangle given in node space, in a straight-alpha colour.
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color);
    // A closed polygon in node space (non-zero winding).
    void fillPolygon(const AffineTransform& nodeToWorld, const Vec2* points, size_t count, Color4B color);
    // A line of the given width in design units.
    void strokePolyline(const AffineTransform& nodeToWorld, const Vec2* points, size_t count, bool closed,
                        float width, Color4B color);

    // Paints `source` (picture pixels, origin top left) of the texture onto
    // `destination` (node space, y up), stretched to fit, with bilinear
    // filtering. flipX/flipY mirror the picture inside the destination.
    // An upright picture lands on whole pixels: unscaled it is copied
    // without blur, and at a steady scaled size it is copied from a copy of
    // the texture made at that size.
    void drawTexture(const AffineTransform& nodeToWorld, const Texture& texture, const Rect& source,
                     const Rect& destination, const TextureStyle& style, bool flipX = false, bool flipY = false);

    // Nine pieces of one texture with cap insets (picture pixels, origin top
    // left) spread over `destination`. The caps keep their size unless the
    // destination is too small for them, then they shrink proportionally.
    void drawNineSlice(const AffineTransform& nodeToWorld, const Texture& texture, const Rect& capInsets,
                       const Rect& destination, const TextureStyle& style);

    // Clipping. pushClip intersects the current clip with the union of the
    // rectangles (node space); popClip restores the clip before it. An empty
    // list clips everything away.
    void pushClip(const AffineTransform& nodeToWorld, const std::vector<Rect>& rectangles);
    void pushClip(const AffineTransform& nodeToWorld, const Rect& rectangle);
    void popClip();
    // Inverted clipping: draw the subtree into a layer, then cut the given
    // rectangles out of it before compositing.
    void pushInvertedClip();
    void popInvertedClip(const AffineTransform& nodeToWorld, const std::vector<Rect>& rectangles);

    // Platform views (a video) lie above everything the scene draws and are
    // neither clipped nor covered by it: their drawing is put off until the
    // frame's end (drawDeferredAboveScene, or the context's end), when the
    // scene's clips and groups are closed, and then done in deferral order.
    void deferAboveScene(std::function<void(RenderContext&)> draw);
    void drawDeferredAboveScene();
    size_t getDeferredCount() const { return m_aboveScene.size(); }

    // True when a node-space rectangle cannot touch any visible pixel under
    // the current clip (callers skip drawing it).
    bool isCulled(const AffineTransform& nodeToWorld, const Rect& rect) const;

    // A pass that paints nothing: it notes the boxes that opaque pictures
    // replace (takeOccluders) for the painting pass over the same part.
    // Call it before drawing.
    void measureOnly() { m_measuring = true; }
    std::vector<Occluder> takeOccluders() { return std::move(m_occluders); }
    // The scaled copies of pictures the measured part will paint that are
    // not made yet (see Texture::makeScaledCopies). Before takeOccluders.
    std::vector<Texture::ScaledCopy> takeWantedCopies();
    // What a measuring pass over the same part noted: pictures leave out
    // what a later opaque picture replaces.
    void setOccluders(std::vector<Occluder> occluders) { m_occluders = std::move(occluders); }

    // Number of draw calls that reached cairo since construction (culled ones
    // excluded); the benchmark and tests read it.
    size_t getDrawCount() const { return m_drawCount; }

private:
    // Over a surface of the stage's own (a kept layer).
    RenderContext(cairo_surface_t* target, Size designSize);
    void setup(cairo_surface_t* target, int width, int height, Size designSize);
    bool isKeptLayerFor(const KeptLayer& kept) const;
    void setMatrix(const AffineTransform& nodeToWorld);
    AffineTransform toDevice(const AffineTransform& nodeToWorld) const;
    void updateClipBox();
    bool canKeepLayer() const;
    // Draws into `layer`, cleared, until the matching popGroup.
    void beginLayer(cairo_surface_t* layer, bool kept);
    void compositeSource(uint8_t opacity);

    bool drawUpright(const AffineTransform& device, const Texture& texture, const Rect& destination,
                     const TextureStyle& style);
    // `hole` (pixels of the surface) is left unpainted: it is transparent.
    // With `only`, just those boxes (inside the picture's) are painted.
    void paintAt(cairo_surface_t* surface, double x, double y, int width, int height, double alpha, bool opaque,
                 const PixelBox* hole = nullptr, const std::vector<PixelRect>* only = nullptr);
    // `surface` (of size surfaceWidth × surfaceHeight) stretched over the
    // box at (x, y), sampling the nearest pixel.
    void paintStretched(cairo_surface_t* surface, int surfaceWidth, int surfaceHeight, double x, double y, int width,
                        int height, double alpha, bool opaque, const std::vector<PixelRect>* only = nullptr);
    // The same for an opaque surface at full opacity outside any group,
    // written straight into the target where the clip is a list of whole
    // boxes: a pixel copy per run of source pixels instead of cairo's
    // sampling per pixel. False, with nothing drawn, when it cannot be.
    bool copyStretched(cairo_surface_t* surface, int surfaceWidth, int surfaceHeight, int x, int y, int width,
                       int height, const std::vector<PixelRect>* only);
    // The current clip as whole device boxes; false when it is not.
    bool clipBoxes(std::vector<PixelRect>& boxes);
    // True when the device box hides everything a pending clear would fill.
    bool covers(double x, double y, double width, double height) const;
    void flushClear();
    void clipToLimit();
    // Called by drawings that are not exact when cut by the limit's edge.
    void noteInexact(const Rect& deviceBounds);

    cairo_t* m_cairo = nullptr;
    Size m_designSize;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    AffineTransform m_root;  // design space -> device pixels
    // Device-space bounding box of the current clip, for culling.
    struct ClipBox {
        double x0, y0, x1, y1;
    };
    ClipBox m_clipBox{0, 0, 0, 0};
    std::vector<ClipBox> m_clipStack;
    int m_groupDepth = 0;
    LayerCache* m_layers = nullptr;
    // Groups drawn into a cached layer: the layer and the context drawing
    // into it, in place of the frame's own while the group lasts.
    struct CachedGroup {
        int depth;
        cairo_surface_t* layer;
        cairo_t* outer;
        bool kept;  // a KeptLayer's: not given back to the cache
    };
    std::vector<CachedGroup> m_cachedGroups;
    size_t m_drawCount = 0;
    bool m_measuring = false;
    size_t m_pictureOrder = 0;  // upright pictures met so far in this pass
    std::vector<Occluder> m_occluders;
    size_t m_awaitedDrawn = 0;
    struct WantedCopy {
        size_t order;
        PixelRect drawn;
        bool inGroup;  // composited later: what comes after does not hide it
        Texture::ScaledCopy copy;
    };
    std::vector<WantedCopy> m_wantedCopies;
    bool m_clearPending = false;
    Color4B m_clearColor;
    bool m_limited = false;
    PixelBox m_limit;
    PixelBox m_inexact;
    std::vector<std::function<void(RenderContext&)>> m_aboveScene;
};

}  // namespace stage
