/*
 * Draws a scene's rectangles, polygons, lines and pictures into an image surface through cairo,
 * turning design units with y up into pixels with y down. The drawing calls share one current
 * cairo context, a stack of clips, a group depth and a clear that stays pending until something
 * has to land on it. A group swaps in a layer to draw on, and popping composites that layer onto
 * the context outside it, so pushes and pops must nest. While measuring, the same calls paint
 * nothing and record opaque pictures and wanted scaled copies instead; recorded opaque pictures
 * let a painting skip pixels that would be covered anyway. Layers of the target's size are reused
 * through a cache of spare surfaces.
 */
#include "stage/RenderContext.h"

#include "stage/DamageBoxes.h"
#include "stage/Image.h"
#include "stage/Log.h"
#include "stage/RenderCairo.h"
#include "stage/Texture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stage {

using namespace render;

// The instance is never deleted, so a layer can still be handed back while other static objects
// are being destroyed.
LayerCache& LayerCache::shared()
{
    static LayerCache* instance = new LayerCache();
    return *instance;
}

// Only spare layers are released here; one that has been taken belongs to its taker until
// giveBack.
LayerCache::~LayerCache()
{
    for (cairo_surface_t* layer : m_spare)
        cairo_surface_destroy(layer);
}

// The caller owns the result until giveBack. A reused layer still holds its old pixels, which
// beginLayer wipes before drawing.
cairo_surface_t* LayerCache::take(int width, int height)
{
    // The most recent spare of the size first: its pages are the likeliest
    // to be still in the caches.
    for (size_t i = m_spare.size(); i-- > 0;) {
        cairo_surface_t* layer = m_spare[i];
        if (cairo_image_surface_get_width(layer) == width && cairo_image_surface_get_height(layer) == height) {
            // Leaving the list keeps two takers from sharing one surface. The others stay in
            // order, oldest first, which endFrame relies on.
            m_spare.erase(m_spare.begin() + long(i));
            return layer;
        }
    }
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(layer) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns an error surface, not null. Null tells pushGroup to let cairo
        // make the group and pushKeptGroup to give up.
        cairo_surface_destroy(layer);
        return nullptr;
    }
    return layer;
}

// Takes over the caller's reference. Null is ignored, so a KeptLayer without a surface can be
// dropped as well.
void LayerCache::giveBack(cairo_surface_t* layer)
{
    if (layer)
        m_spare.push_back(layer);
}

// Trims the list from the front, where the longest unused layers are: with two more than
// kKeptSpares, the first two go.
void LayerCache::endFrame()
{
    if (m_spare.size() <= kKeptSpares)
        return;
    const long extra = long(m_spare.size() - kKeptSpares);
    for (long i = 0; i < extra; ++i)
        cairo_surface_destroy(m_spare[size_t(i)]);
    m_spare.erase(m_spare.begin(), m_spare.begin() + extra);
}

// The surface returns to the shared cache, where pushKeptGroup gets its layers. Dropping twice
// does no harm, as the second time the surface is null.
void KeptLayer::drop()
{
    LayerCache::shared().giveBack(m_surface);
    m_surface = nullptr;
    m_drawn = false;
}

RenderContext::RenderContext(Image& target, Size designSize)
{
    setup(target.nativeSurface(), target.getWidth(), target.getHeight(), designSize);
}

// One design unit is one pixel here; only the flip of y remains in the root transform.
RenderContext::RenderContext(Image& target)
{
    setup(target.nativeSurface(), target.getWidth(), target.getHeight(),
          Size(float(target.getWidth()), float(target.getHeight())));
}

RenderContext::RenderContext(cairo_surface_t* target, Size designSize)
{
    const int width = target ? cairo_image_surface_get_width(target) : 0;
    const int height = target ? cairo_image_surface_get_height(target) : 0;
    setup(target, width, height, designSize);
}

// Sets up the root transform and the clip box that toDevice and isCulled depend on for every later
// drawing.
void RenderContext::setup(cairo_surface_t* surface, int width, int height, Size designSize)
{
    m_designSize = designSize;
    m_pixelWidth = width;
    m_pixelHeight = height;
    if (!surface) {
        // A context without a target draws nothing; every call stays safe.
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        m_cairo = cairo_create(surface);
        // The context holds its own reference, so the surface lives exactly as long as it is
        // needed.
        cairo_surface_destroy(surface);
        // Size zero empties the clip box and, with a positive design size, gives a root scale of
        // zero, so isCulled turns drawings away.
        m_pixelWidth = m_pixelHeight = 0;
        log("RenderContext: drawing into an empty image");
    } else {
        m_cairo = cairo_create(surface);
    }
    // The axes scale separately, so a target of another shape stretches the design. A design size
    // of zero or less falls back to scale 1 instead of dividing by zero.
    float sx = designSize.width > 0 ? float(m_pixelWidth) / designSize.width : 1.0f;
    float sy = designSize.height > 0 ? float(m_pixelHeight) / designSize.height : 1.0f;
    // Design y runs up and device y down. With a design of 960x640 on 480x320 pixels the scale is
    // 0.5: the design point (0, 0) lands on pixel row 320, and (0, 640) on row 0.
    m_root = AffineTransform{sx, 0, 0, -sy, 0, float(m_pixelHeight)};
    m_clipBox = ClipBox{0, 0, double(m_pixelWidth), double(m_pixelHeight)};
}

RenderContext::~RenderContext()
{
    // A group left open is dropped, as cairo drops one.
    while (!m_cachedGroups.empty()) {
        cairo_destroy(m_cairo);
        m_cairo = m_cachedGroups.back().outer;
        m_layers->giveBack(m_cachedGroups.back().layer);
        m_cachedGroups.pop_back();
    }
    // Deferred drawings come last so that they lie over the scene. The clear is flushed after them
    // for a frame in which nothing was drawn: its colour must still show.
    drawDeferredAboveScene();
    flushClear();
    if (m_cairo) {
        // Code that reads the image's memory directly sees the finished pixels only after a flush.
        cairo_surface_flush(cairo_get_target(m_cairo));
        cairo_destroy(m_cairo);
    }
}

// Drawings run in the order they were deferred. An empty function is left out, since calling one
// would throw.
void RenderContext::deferAboveScene(std::function<void(RenderContext&)> draw)
{
    if (draw)
        m_aboveScene.push_back(std::move(draw));
}

void RenderContext::drawDeferredAboveScene()
{
    if (m_aboveScene.empty() || !m_cairo)
        return;
    // By now the scene's clips and groups have all been closed again.
    std::vector<std::function<void(RenderContext&)>> pending;
    // Swapped out before the calls, so a drawing that defers another one does not grow the list
    // being walked.
    pending.swap(m_aboveScene);
    for (auto& draw : pending)
        draw(*this);
}

// The node's transform applies first, then the root's scale and flip.
AffineTransform RenderContext::toDevice(const AffineTransform& nodeToWorld) const
{
    return m_root.concat(nodeToWorld);
}

// Replaces cairo's matrix instead of multiplying into it, so no drawing depends on the one before.
// The transform must be invertible, which callers make sure of through isCulled or isInvertible.
void RenderContext::setMatrix(const AffineTransform& nodeToWorld)
{
    cairo_matrix_t m;
    toCairo(toDevice(nodeToWorld), m);
    cairo_set_matrix(m_cairo, &m);
}

// Tests the bounding box in pixels, so a rotated rectangle may pass although none of it shows.
// Touching is not enough to be drawn: a box that ends at x = 100 is culled by a clip that starts
// at 100.
bool RenderContext::isCulled(const AffineTransform& nodeToWorld, const Rect& rect) const
{
    AffineTransform device = toDevice(nodeToWorld);
    // A singular matrix would put cairo into a permanent error state.
    if (!isInvertible(device))
        return true;
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return true;
    Rect box = device.apply(rect);
    return box.getMaxX() <= m_clipBox.x0 || box.getMinX() >= m_clipBox.x1 || box.getMaxY() <= m_clipBox.y0 ||
           box.getMinY() >= m_clipBox.y1;
}

// Restricts all later painting, the clear included, to one box of pixels. Cairo clips can only
// shrink, so the box is cut with whatever clip is already set.
void RenderContext::limitTo(const PixelBox& box)
{
    m_limited = true;
    m_limit = box;
    m_inexact = PixelBox();
    clipToLimit();
    updateClipBox();
}

void RenderContext::clipToLimit()
{
    // The limit is in pixels, so no node transform may be in force when its rectangle is added.
    cairo_identity_matrix(m_cairo);
    cairo_new_path(m_cairo);
    // For an empty limit the path stays empty, and clipping to an empty path hides everything.
    if (m_limit.width > 0 && m_limit.height > 0)
        cairo_rectangle(m_cairo, m_limit.x, m_limit.y, m_limit.width, m_limit.height);
    cairo_clip(m_cairo);
}

// Lets a caller skip work early. With a limit starting at x = 10, a box ending at 9 is outside,
// but one ending at 9.5 may still touch the limit.
bool RenderContext::isOutsideLimit(const Rect& designRect) const
{
    if (!m_limited)
        return false;
    // Written as negated comparisons so that a size that is not a number counts as outside too.
    if (!(designRect.size.width > 0) || !(designRect.size.height > 0))
        return true;
    // A pixel of margin: edges are antialiased into the next pixel.
    Rect box = m_root.apply(designRect);
    return box.getMaxX() + 1 <= m_limit.x || box.getMinX() - 1 >= m_limit.x + m_limit.width ||
           box.getMaxY() + 1 <= m_limit.y || box.getMinY() - 1 >= m_limit.y + m_limit.height;
}

// Gathers the bounds of drawings that cross the limit's edge, where clipped antialiasing or
// filtering may differ from an unlimited painting. patchKept hands the union to paintExactly.
void RenderContext::noteInexact(const Rect& deviceBounds)
{
    if (!m_limited)
        return;
    // Rounds outwards and adds a pixel for antialiasing: a drawing from 90.4 to 120.2 counts as 89
    // to 122.
    int x0 = int(std::floor(deviceBounds.getMinX())) - 1, y0 = int(std::floor(deviceBounds.getMinY())) - 1;
    int x1 = int(std::ceil(deviceBounds.getMaxX())) + 1, y1 = int(std::ceil(deviceBounds.getMaxY())) + 1;
    // Cutting to the target comes after growing, so a drawing that runs off the image's edge still
    // counts as inside a limit that reaches that edge.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_pixelWidth);
    y1 = std::min(y1, m_pixelHeight);
    // Wholly inside the limit, or wholly outside it, a drawing is exact.
    bool inside = x0 >= m_limit.x && y0 >= m_limit.y && x1 <= m_limit.x + m_limit.width &&
                  y1 <= m_limit.y + m_limit.height;
    bool outside = x1 <= m_limit.x || x0 >= m_limit.x + m_limit.width || y1 <= m_limit.y ||
                   y0 >= m_limit.y + m_limit.height;
    if (inside || outside || x1 <= x0 || y1 <= y0)
        return;
    // Width zero means nothing has been noted yet. A union with that empty box would stretch the
    // result to the corner at (0, 0).
    if (m_inexact.width <= 0) {
        m_inexact = PixelBox{x0, y0, x1 - x0, y1 - y0};
        return;
    }
    int ux0 = std::min(m_inexact.x, x0), uy0 = std::min(m_inexact.y, y0);
    int ux1 = std::max(m_inexact.x + m_inexact.width, x1), uy1 = std::max(m_inexact.y + m_inexact.height, y1);
    m_inexact = PixelBox{ux0, uy0, ux1 - ux0, uy1 - uy0};
}

// Nothing is painted yet. A second clear before any drawing just replaces the colour, and
// drawUpright can drop the clear when a picture covers it all.
void RenderContext::clear(Color4B color)
{
    m_clearPending = true;
    m_clearColor = color;
}

// Has to run before anything is painted and before a clip or group is pushed, so that the colour
// lands beneath the drawing and not inside the new layer.
void RenderContext::flushClear()
{
    if (!m_clearPending)
        return;
    m_clearPending = false;
    if (m_measuring)
        return;
    Color4B color = m_clearColor;
    cairo_save(m_cairo);
    // A clear ignores pushed clips but still respects the limit box. The restore below brings the
    // pushed clips back.
    cairo_reset_clip(m_cairo);
    if (m_limited)
        clipToLimit();
    cairo_identity_matrix(m_cairo);
    // Replaces pixels instead of blending, so a transparent clear really empties them, as
    // patchKept needs.
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_SOURCE);
    setSourceColor(m_cairo, color);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
}

// The depth is counted while measuring as well, since drawUpright must know then whether a picture
// lies in a group. Each call needs one popGroup.
void RenderContext::pushGroup()
{
    flushClear();
    ++m_groupDepth;
    if (m_measuring)
        return;
    // Outside clips and groups the layer's only clip is the limit box, which
    // the new context can take again; elsewhere cairo makes the group.
    cairo_surface_t* layer = nullptr;
    if (m_layers && m_clipStack.empty() && m_groupDepth == 1 && m_pixelWidth > 0 && m_pixelHeight > 0)
        layer = m_layers->take(m_pixelWidth, m_pixelHeight);
    // No entry goes onto m_cachedGroups for cairo's own group, which is how popGroup tells the two
    // kinds apart.
    if (!layer) {
        cairo_push_group(m_cairo);
        return;
    }
    beginLayer(layer, false);
}

// A layer worth keeping must show the whole target, so it cannot be made under a limit or a clip,
// or inside another group.
bool RenderContext::canKeepLayer() const
{
    return !m_measuring && !m_limited && m_clipStack.empty() && m_groupDepth == 0 && m_pixelWidth > 0 &&
           m_pixelHeight > 0;
}

// On true the caller draws the scene and closes with popGroup, after which the layer can serve
// paintKept. On false no group was opened, so popGroup must not be called.
bool RenderContext::pushKeptGroup(KeptLayer& kept)
{
    if (!canKeepLayer())
        return false;
    // Marked undrawn first, so old contents are not taken for valid if no layer can be had below.
    kept.m_drawn = false;
    if (kept.m_surface && (cairo_image_surface_get_width(kept.m_surface) != m_pixelWidth ||
                           cairo_image_surface_get_height(kept.m_surface) != m_pixelHeight))
        kept.drop();
    if (!kept.m_surface) {
        kept.m_surface = LayerCache::shared().take(m_pixelWidth, m_pixelHeight);
        if (!kept.m_surface)
            return false;
    }
    flushClear();
    ++m_groupDepth;
    beginLayer(kept.m_surface, true);
    // The pixel size alone is not enough to reuse a layer: the same pixels under another design
    // size show the scene at another scale.
    kept.m_designSize = m_designSize;
    kept.m_drawn = true;
    return true;
}

bool RenderContext::isKeptLayerFor(const KeptLayer& kept) const
{
    return kept.isDrawn() && canKeepLayer() && kept.m_designSize == m_designSize &&
           cairo_image_surface_get_width(kept.m_surface) == m_pixelWidth &&
           cairo_image_surface_get_height(kept.m_surface) == m_pixelHeight;
}

// Brings a kept layer up to date by running the whole draw function again for each damaged box,
// limited to that box. On false the caller has to draw the scene whole, and some boxes of the
// layer may already be repainted.
bool RenderContext::patchKept(KeptLayer& kept, const DamageRegion& damage,
                              const std::function<void(RenderContext&)>& draw)
{
    if (!isKeptLayerFor(kept) || damage.isFull())
        return false;
    bool aboveScene = false;
    for (const PixelBox& box : deviceBoxes(damage, m_designSize, m_pixelWidth, m_pixelHeight)) {
        paintExactly(box, m_pixelWidth, m_pixelHeight, [&](const PixelBox& part, bool whole) {
            RenderContext layer(kept.m_surface, m_designSize);
            if (!whole)
                layer.limitTo(part);
            // The old pixels must go first, or translucent drawings would build up on top of
            // themselves.
            layer.clear(Color4B(0, 0, 0, 0));
            draw(layer);
            // What goes above the scene (a video) does not go into the
            // layer; the caller draws such a scene whole.
            aboveScene = !layer.m_aboveScene.empty();
            if (aboveScene) {
                // Emptied by hand, because the destructor of this inner context would otherwise
                // draw the deferred items into the layer.
                layer.m_aboveScene.clear();
                return PixelBox();
            }
            // Each part is drawn by its own short-lived context, so its counts are carried over to
            // this one.
            m_drawCount += layer.getDrawCount();
            m_awaitedDrawn += layer.getAwaitedDrawn();
            return layer.getInexactBounds();
        });
        if (aboveScene)
            return false;
    }
    return true;
}

// Paints last frame's or a just patched layer instead of the scene. On false nothing is painted
// and a pending clear stays pending.
bool RenderContext::paintKept(const KeptLayer& kept, uint8_t opacity)
{
    if (!isKeptLayerFor(kept))
        return false;
    flushClear();
    // Layer and target have the same pixel size, so the layer is laid at (0, 0) one pixel to one.
    cairo_identity_matrix(m_cairo);
    cairo_set_source_surface(m_cairo, kept.m_surface, 0, 0);
    compositeSource(opacity);
    return true;
}

// Wipes the layer and makes it the current drawing target. m_groupDepth must already be raised, as
// its value is stored to match the group in popGroup.
void RenderContext::beginLayer(cairo_surface_t* layer, bool kept)
{
    cairo_t* inner = cairo_create(layer);
    cairo_set_operator(inner, CAIRO_OPERATOR_CLEAR);
    // Under a limit only its box is wiped: nothing outside is drawn or composited, so old pixels
    // there never show.
    if (m_limited)
        cairo_rectangle(inner, m_limit.x, m_limit.y, m_limit.width, m_limit.height);
    else
        cairo_rectangle(inner, 0, 0, m_pixelWidth, m_pixelHeight);
    cairo_fill(inner);
    cairo_set_operator(inner, CAIRO_OPERATOR_OVER);
    // The outer context is held here until popGroup puts it back.
    m_cachedGroups.push_back(CachedGroup{m_groupDepth, layer, m_cairo, kept});
    m_cairo = inner;
    // A new cairo context starts without a clip, so the limit has to be set on it again.
    if (m_limited)
        clipToLimit();
}

void RenderContext::popGroup(uint8_t opacity)
{
    if (m_groupDepth == 0) {
        log("RenderContext: popGroup without pushGroup");
        return;
    }
    if (m_measuring) {
        --m_groupDepth;
        return;
    }
    cairo_surface_t* layer = nullptr;
    // A cairo group may lie inside a cached one. At depth 2 with a cached entry of depth 1 the
    // depths differ, so cairo's group is popped and the cached layer stays current.
    if (!m_cachedGroups.empty() && m_cachedGroups.back().depth == m_groupDepth) {
        // A kept layer stays with its KeptLayer for later frames; only a borrowed one goes back to
        // the cache.
        if (!m_cachedGroups.back().kept)
            layer = m_cachedGroups.back().layer;
        cairo_surface_t* drawn = m_cachedGroups.back().layer;
        cairo_destroy(m_cairo);
        m_cairo = m_cachedGroups.back().outer;
        m_cachedGroups.pop_back();
        cairo_surface_flush(drawn);
        // The source is fixed in the user space of the moment: the device's.
        cairo_identity_matrix(m_cairo);
        cairo_set_source_surface(m_cairo, drawn, 0, 0);
    } else {
        cairo_pop_group_to_source(m_cairo);
    }
    // Lowered before compositing, since the result now belongs to the level outside.
    --m_groupDepth;
    compositeSource(opacity);
    // Handed back only after compositing, because the next taker wipes it.
    if (layer)
        m_layers->giveBack(layer);
}

// Paints the current source over everything within the clip. An opacity of 128 gives an alpha of
// about 0.502; at 0 nothing is painted, yet the source is still released.
void RenderContext::compositeSource(uint8_t opacity)
{
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    if (opacity == 255)
        cairo_paint(m_cairo);
    else if (opacity > 0)
        cairo_paint_with_alpha(m_cairo, opacity / 255.0);
    // The restore brings back the saved source, so the source can only be released after it.
    cairo_restore(m_cairo);
    // Drop the group's reference now rather than at the next draw.
    cairo_set_source_rgb(m_cairo, 0, 0, 0);
}

void RenderContext::fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color)
{
    // While measuring, a filled rectangle leaves no record: only pictures count as occluders.
    if (color.a == 0 || isCulled(nodeToWorld, rect) || m_measuring)
        return;
    flushClear();
    ++m_drawCount;
    AffineTransform device = toDevice(nodeToWorld);
    // Only a turned or skewed rectangle is noted; an upright one is treated as exact even where
    // the limit cuts it.
    if (!isAxisAligned(device))
        noteInexact(device.apply(rect));
    setMatrix(nodeToWorld);
    cairo_rectangle(m_cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    setSourceColor(m_cairo, color);
    cairo_fill(m_cairo);
}

void RenderContext::fillPolygon(const AffineTransform& nodeToWorld, const Vec2* points, size_t count, Color4B color)
{
    if (count < 3 || color.a == 0)
        return;
    // The bounds serve culling and the inexact box. Points that all lie on one horizontal or
    // vertical line give a bound without area, which isCulled rejects.
    Rect bounds(points[0], Size());
    for (size_t i = 1; i < count; ++i)
        bounds = bounds.unionWithRect(Rect(points[i], Size()));
    if (isCulled(nodeToWorld, bounds) || m_measuring)
        return;
    flushClear();
    ++m_drawCount;
    AffineTransform device = toDevice(nodeToWorld);
    if (!isAxisAligned(device) || !isAxisAlignedRectangle(points, count))
        noteInexact(device.apply(bounds));
    setMatrix(nodeToWorld);
    cairo_move_to(m_cairo, points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i)
        cairo_line_to(m_cairo, points[i].x, points[i].y);
    cairo_close_path(m_cairo);
    setSourceColor(m_cairo, color);
    cairo_fill(m_cairo);
}

void RenderContext::strokePolyline(const AffineTransform& nodeToWorld, const Vec2* points, size_t count, bool closed,
                                   float width, Color4B color)
{
    // The negated test also turns away a width that is not a number.
    if (count < 2 || color.a == 0 || !(width > 0))
        return;
    Rect bounds(points[0], Size());
    for (size_t i = 1; i < count; ++i)
        bounds = bounds.unionWithRect(Rect(points[i], Size()));
    // Half the line lies on either side of the points. A line of width 4 from (10, 10) to (50, 10)
    // gets bounds of 8 to 52 by 8 to 12; without this a level line would have no height and be
    // culled.
    float half = width * 0.5f;
    bounds = Rect(bounds.origin.x - half, bounds.origin.y - half, bounds.size.width + width, bounds.size.height + width);
    if (isCulled(nodeToWorld, bounds) || m_measuring)
        return;
    flushClear();
    ++m_drawCount;
    // Strokes are noted whatever their transform, unlike fills with upright edges.
    noteInexact(toDevice(nodeToWorld).apply(bounds));
    setMatrix(nodeToWorld);
    cairo_move_to(m_cairo, points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i)
        cairo_line_to(m_cairo, points[i].x, points[i].y);
    if (closed)
        cairo_close_path(m_cairo);
    cairo_set_line_width(m_cairo, width);
    setSourceColor(m_cairo, color);
    cairo_stroke(m_cairo);
}

// Whole, upright, unmirrored pictures go to drawUpright, which snaps them to pixels. All others,
// and those it declines, are sampled with filtering under the node's own matrix.
void RenderContext::drawTexture(const AffineTransform& nodeToWorld, const Texture& texture, const Rect& source,
                                const Rect& destination, const TextureStyle& style, bool flipX, bool flipY)
{
    if (style.opacity == 0 || source.size.width <= 0 || source.size.height <= 0 ||
        isCulled(nodeToWorld, destination))
        return;
    // Counted before any path is chosen, so measuring and painting both count it.
    if (texture.isAwaiting())
        ++m_awaitedDrawn;
    bool whole = source.origin.x == 0 && source.origin.y == 0 && source.size.width == float(texture.getPixelsWide()) &&
                 source.size.height == float(texture.getPixelsHigh());
    AffineTransform device = toDevice(nodeToWorld);
    // Upright (device y runs down while node y runs up) and unmirrored.
    if (whole && !flipX && !flipY && isAxisAligned(device) && device.a > 0 && device.d < 0 &&
        drawUpright(device, texture, destination, style))
        return;
    // Pictures that reach this point are not recorded as occluders, so they never hide anything
    // beneath them.
    if (m_measuring)
        return;
    cairo_surface_t* surface = texture.surfaceFor(style.grey, style.tint);
    if (!surface)
        return;
    flushClear();
    ++m_drawCount;
    // Filtered under the node's own transform.
    noteInexact(device.apply(destination));
    setMatrix(nodeToWorld);

    // Only a part of the picture: sample from a sub-surface so that bilinear
    // filtering at the part's edges does not pull in its neighbours.
    cairo_surface_t* sampled = surface;
    double sx = source.origin.x, sy = source.origin.y;
    if (!whole) {
        // The sub-surface has its own origin, so the offset into the picture becomes zero.
        sampled = cairo_surface_create_for_rectangle(surface, sx, sy, source.size.width, source.size.height);
        sx = sy = 0;
    }

    // Node space (y up) to picture space (y down).
    double kx = source.size.width / destination.size.width;
    double ky = source.size.height / destination.size.height;
    // The pattern matrix leads from node space to the picture. For a picture 64 wide drawn at x 10
    // to 42, kx is 2: unflipped x0 is -20, so 10 maps to 0 and 42 to 64; flipped x0 is 84 with xx
    // = -2, so 10 maps to 64 and 42 to 0.
    double xx = flipX ? -kx : kx;
    double x0 = flipX ? sx + (destination.origin.x + destination.size.width) * kx : sx - destination.origin.x * kx;
    // Unflipped, y is mirrored, because the picture's first row belongs at the top: with 64 rows
    // drawn at y 10 to 42, yy is -2 and y0 is 84, so 42 maps to row 0.
    double yy = flipY ? ky : -ky;
    double y0 = flipY ? sy - destination.origin.y * ky : sy + (destination.origin.y + destination.size.height) * ky;
    cairo_matrix_t patternMatrix;
    cairo_matrix_init(&patternMatrix, xx, 0, 0, yy, x0, y0);
    setFilteredSource(m_cairo, sampled, patternMatrix);

    cairo_rectangle(m_cairo, destination.origin.x, destination.origin.y, destination.size.width,
                    destination.size.height);
    fillWithSource(m_cairo, style.opacity / 255.0, texture.isOpaque());
    // Only the sub-surface made above is released; the texture's surface is not this method's to
    // destroy.
    if (sampled != surface)
        cairo_surface_destroy(sampled);
}

// Returns true once the picture is dealt with, even if nothing had to be painted. False sends
// drawTexture on to its filtered path.
bool RenderContext::drawUpright(const AffineTransform& device, const Texture& texture, const Rect& destination,
                                const TextureStyle& style)
{
    long width = 0, height = 0;
    if (!uprightSize(device, destination, width, height))
        return false;
    // Taken before any choice between measuring and painting, so a picture gets the same number in
    // both as long as the same pictures come in the same order.
    const size_t order = m_pictureOrder++;
    // Whole pixels: no half-pixel blur on pictures and text, and a plain copy.
    double x = std::round(double(device.a) * destination.getMinX() + device.tx);
    // The node's top edge is its largest y, and with d negative that becomes the smallest device
    // y.
    double y = std::round(double(device.d) * destination.getMaxY() + device.ty);
    const PixelRect drawn{int(x), int(y), int(width), int(height)};
    bool opaque = texture.isOpaque();
    // A zooming picture comes from its copy at the size it settles at.
    long madeWidth = width, madeHeight = height;
    // If a picture is 73 pixels wide now and settles at 100, the copy of width 100 is used and
    // stretched to 73, so the steps of a zoom share one copy.
    if (style.settled) {
        AffineTransform settled = toDevice(*style.settled);
        long settledWidth = 0, settledHeight = 0;
        if (isUpright(settled) && uprightSize(settled, destination, settledWidth, settledHeight)) {
            madeWidth = settledWidth;
            madeHeight = settledHeight;
        }
    }
    // When the wanted size is the texture's own, no scaled copy is needed.
    const bool sized = madeWidth == texture.getPixelsWide() && madeHeight == texture.getPixelsHigh();
    if (m_measuring) {
        // An opaque picture at full opacity replaces every pixel it covers
        // within the clip.
        std::vector<PixelRect> clip;
        // A picture in a group is left out, as its layer may be composited with less than full
        // opacity. So is one under a clip that is not made of whole pixel boxes.
        if (opaque && style.opacity == 255 && m_groupDepth == 0 && clipBoxes(clip))
            for (const PixelRect& box : clip) {
                const PixelRect cut = intersect(drawn, box);
                if (!cut.isEmpty())
                    m_occluders.push_back(Occluder{order, cut});
            }
        // Only copies the texture does not have yet are asked for; takeWantedCopies hands them out
        // after measuring.
        if (!sized && !texture.hasScaledCopy(style.grey, style.tint, int(madeWidth), int(madeHeight)))
            m_wantedCopies.push_back(
                WantedCopy{order, drawn, m_groupDepth > 0,
                           Texture::ScaledCopy{&texture, style.grey, style.tint, int(madeWidth), int(madeHeight)}});
        return true;
    }
    // What a later opaque picture replaces is left out. In a group the
    // layer is composited later, and may be kept for the next frame.
    std::vector<PixelRect> visible;
    const std::vector<PixelRect>* only = nullptr;
    if (!m_occluders.empty() && m_groupDepth == 0) {
        std::vector<PixelRect> hidden = hiddenLater(m_occluders, order, drawn);
        if (!hidden.empty()) {
            // Within the clip's bounds: a background's pieces far outside
            // the part being painted are no work for cairo to cut away.
            const int x0 = int(std::floor(m_clipBox.x0)), y0 = int(std::floor(m_clipBox.y0));
            const PixelRect bounds{x0, y0, int(std::ceil(m_clipBox.x1)) - x0, int(std::ceil(m_clipBox.y1)) - y0};
            // What remains is split into separate boxes. A 100x100 picture at (0, 0) with a later
            // opaque one over its top 40 rows keeps 100x60 at y = 40.
            visible = subtract(intersect(drawn, bounds), hidden);
            only = &visible;
        }
    }
    // The checks on clips and groups matter because a clear ignores clips: a clipped picture, or
    // one in a layer, would leave pixels that the clear still has to fill.
    if (m_clearPending && opaque && style.opacity == 255 && m_clipStack.empty() && m_groupDepth == 0 &&
        covers(x, y, double(width), double(height)))
        m_clearPending = false;  // the picture replaces every pixel the clear would fill
    flushClear();
    // Tested after the clear has been settled, since a picture hidden whole must not hold the
    // clear back.
    if (only && only->empty())
        return true;
    cairo_surface_t* surface;
    if (sized)
        surface = texture.surfaceFor(style.grey, style.tint);
    else
        surface = texture.scaledSurfaceFor(style.grey, style.tint, int(madeWidth), int(madeHeight));
    if (!surface)
        return false;
    ++m_drawCount;
    // At its final size the copy is painted pixel for pixel; during a zoom it is stretched to the
    // current size.
    if (madeWidth == width && madeHeight == height)
        paintAt(surface, x, y, int(width), int(height), style.opacity / 255.0, opaque, nullptr, only);
    else
        paintStretched(surface, int(madeWidth), int(madeHeight), x, y, int(width), int(height),
                       style.opacity / 255.0, opaque, only);
    return true;
}

// Empties the list of copies asked for while measuring. Call it when the whole scene has been
// measured, because only then are all later occluders known. A copy wanted by two pictures appears
// twice.
std::vector<Texture::ScaledCopy> RenderContext::takeWantedCopies()
{
    std::vector<Texture::ScaledCopy> copies;
    for (const WantedCopy& wanted : m_wantedCopies) {
        // One that later opaque pictures hide whole is not painted.
        if (!wanted.inGroup) {
            const std::vector<PixelRect> hidden = hiddenLater(m_occluders, wanted.order, wanted.drawn);
            // The picture's full box is tested without the clip, so a copy is dropped only if
            // later pictures cover all of it.
            if (!hidden.empty() && subtract(wanted.drawn, hidden).empty())
                continue;
        }
        copies.push_back(wanted.copy);
    }
    m_wantedCopies.clear();
    return copies;
}

// Gives the clip as whole pixel boxes. It returns false with an empty list if the clip has another
// shape or fractional edges, while true with an empty list means that everything is clipped away.
// It leaves cairo's matrix at identity.
bool RenderContext::clipBoxes(std::vector<PixelRect>& boxes)
{
    // Cairo reports the rectangles in user space, so the identity matrix makes them pixels.
    cairo_identity_matrix(m_cairo);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(m_cairo);
    bool whole = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        whole = isWhole(r.x) && isWhole(r.y) && isWhole(r.width) && isWhole(r.height);
        if (whole)
            boxes.push_back(PixelRect{int(r.x), int(r.y), int(r.width), int(r.height)});
    }
    cairo_rectangle_list_destroy(clip);
    // Boxes gathered before the failing one would describe only part of the clip.
    if (!whole)
        boxes.clear();
    return whole;
}

// For a target of 100x100, a picture at (-5, -5) of size 110x110 covers it, since it reaches 105
// both ways.
bool RenderContext::covers(double x, double y, double width, double height) const
{
    // The clear fills the limit box when there is one, else the whole target.
    double x0 = 0, y0 = 0, x1 = m_pixelWidth, y1 = m_pixelHeight;
    if (m_limited) {
        x0 = m_limit.x;
        y0 = m_limit.y;
        x1 = x0 + m_limit.width;
        y1 = y0 + m_limit.height;
    }
    return x <= x0 && y <= y0 && x + width >= x1 && y + height >= y1;
}

// Paints a surface at its own size. The hole is counted from the picture's corner, while the boxes
// in only are target pixels and take precedence over the hole.
void RenderContext::paintAt(cairo_surface_t* surface, double x, double y, int width, int height, double alpha,
                            bool opaque, const PixelBox* hole, const std::vector<PixelRect>* only)
{
    cairo_identity_matrix(m_cairo);
    cairo_set_source_surface(m_cairo, surface, x, y);
    cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_NEAREST);
    if (only) {
        // Boxes that do not overlap, all wound the same way.
        for (const PixelRect& box : *only)
            cairo_rectangle(m_cairo, box.x, box.y, box.width, box.height);
    } else if (hole && hole->width > 0 && hole->height > 0) {
        // Four bands around the hole, all wound the same way. Painting the
        // hole's transparent pixels would change nothing below them and
        // costs as much as the rest.
        const int holeX = hole->x, holeY = hole->y, holeRight = hole->x + hole->width;
        const int holeBottom = hole->y + hole->height;
        // For a 100x80 picture with a 50x40 hole at (20, 10), the bands are 100x10, 100x30, 20x40
        // and 30x40: 6000 pixels, which is 8000 less the hole's 2000. A hole that touches an edge
        // leaves out that band.
        if (holeY > 0)
            cairo_rectangle(m_cairo, x, y, width, holeY);
        if (holeBottom < height)
            cairo_rectangle(m_cairo, x, y + holeBottom, width, height - holeBottom);
        if (holeX > 0)
            cairo_rectangle(m_cairo, x, y + holeY, holeX, hole->height);
        if (holeRight < width)
            cairo_rectangle(m_cairo, x + holeRight, y + holeY, width - holeRight, hole->height);
    } else {
        cairo_rectangle(m_cairo, x, y, width, height);
    }
    fillWithSource(m_cairo, alpha, opaque);
}

namespace {

// Cairo identifies user data by the key's address, so its contents do not matter.
const cairo_user_data_key_t kOpaqueAlphaKey{};

// An opaque picture's unused byte set to the alpha it stands for, once per
// surface: cairo ignores that byte, and the frame (which keeps an alpha)
// can then take the pixels by plain copies.
void withOpaqueAlpha(cairo_surface_t* surface)
{
    // The mark stays on the surface, so a picture drawn in many frames is walked through once.
    if (cairo_surface_get_user_data(surface, &kOpaqueAlphaKey))
        return;
    // Direct access to the pixels has to lie between a flush and a mark as dirty, or cairo could
    // work from stale contents.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const size_t stride = size_t(cairo_image_surface_get_stride(surface));
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        // Sets the top byte and leaves the colour: 0x00123456 becomes 0xff123456.
        for (int x = 0; x < width; ++x)
            row[x] |= 0xff000000u;
    }
    cairo_surface_mark_dirty(surface);
    // Only the address is used, as a value that is not null for the lookup above.
    static int marked;
    cairo_surface_set_user_data(surface, &kOpaqueAlphaKey, &marked, nullptr);
}

}  // namespace

// Stretches an opaque picture by copying rows of pixels straight into the target. On false nothing
// has been written, and paintStretched lets cairo do the work.
bool RenderContext::copyStretched(cairo_surface_t* surface, int surfaceWidth, int surfaceHeight, int x, int y,
                                  int width, int height, const std::vector<PixelRect>* only)
{
    cairo_surface_t* target = cairo_get_target(m_cairo);
    // Within a cairo group cairo_get_target still names the surface beneath, so a direct write
    // would bypass the group. The formats must be these two, because pixels are copied as they
    // are.
    if (m_groupDepth > 0 || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24 ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    // Direct copies do not pass through cairo's clip, so each box is cut to it by hand.
    std::vector<PixelRect> clip;
    if (!clipBoxes(clip))
        return false;
    // Where to write: the picture, or the parts of it asked for, within the clip.
    std::vector<PixelRect> boxes;
    const std::vector<PixelRect> whole{PixelRect{x, y, width, height}};
    for (const PixelRect& part : only ? *only : whole)
        for (const PixelRect& box : clip) {
            const PixelRect cut = intersect(part, box);
            if (!cut.isEmpty())
                boxes.push_back(cut);
        }
    withOpaqueAlpha(surface);
    // Drawing that cairo still holds back must reach the memory before it is written directly.
    cairo_surface_flush(target);
    const uint8_t* in = cairo_image_surface_get_data(surface);
    uint8_t* out = cairo_image_surface_get_data(target);
    const size_t inStride = size_t(cairo_image_surface_get_stride(surface));
    const size_t outStride = size_t(cairo_image_surface_get_stride(target));
    const int targetWidth = cairo_image_surface_get_width(target), targetHeight = cairo_image_surface_get_height(target);
    // Runs of target columns that take neighbouring source columns: the
    // same for every row.
    struct Run {
        int to, from, length;
    };
    std::vector<Run> runs;
    {
        const std::vector<int> columns = nearestIndices(surfaceWidth, width);
        for (int i = 0; i < width; ++i) {
            const int from = columns[size_t(i)];
            // A run grows only while both source and target move on by one. With x = 0 and source
            // columns 0, 0, 1, 1 the runs are target 0 from 0, targets 1 to 2 from 0 to 1, and
            // target 3 from 1.
            if (!runs.empty() && runs.back().from + runs.back().length == from &&
                runs.back().to + runs.back().length == x + i)
                ++runs.back().length;
            else
                runs.push_back(Run{x + i, from, 1});
        }
    }
    const std::vector<int> rows = nearestIndices(surfaceHeight, height);
    for (const PixelRect& box : boxes) {
        // A last cut to the surface keeps the writes inside its memory.
        const int x0 = std::max(box.x, 0), x1 = std::min(box.x + box.width, targetWidth);
        const int y0 = std::max(box.y, 0), y1 = std::min(box.y + box.height, targetHeight);
        if (x1 <= x0 || y1 <= y0)
            continue;
        for (int ty = y0; ty < y1; ++ty) {
            const auto* source = reinterpret_cast<const uint32_t*>(in + size_t(rows[size_t(ty - y)]) * inStride);
            auto* row = reinterpret_cast<uint32_t*>(out + size_t(ty) * outStride);
            // Each run a plain copy: the source's pixels carry the alpha an
            // opaque picture has.
            for (const Run& run : runs) {
                // A run may begin left of the box; the source start then moves by the same number
                // of pixels.
                const int start = std::max(run.to, x0), end = std::min(run.to + run.length, x1);
                if (end > start)
                    std::memcpy(row + start, source + run.from + (start - run.to), size_t(end - start) * 4);
            }
        }
        // Tells cairo which pixels changed behind its back.
        cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
    }
    return true;
}

void RenderContext::paintStretched(cairo_surface_t* surface, int surfaceWidth, int surfaceHeight, double x, double y,
                                   int width, int height, double alpha, bool opaque, const std::vector<PixelRect>* only)
{
    // The direct copy does no blending or partial pixels, so it needs full opacity and a whole
    // position.
    if (opaque && alpha >= 1.0 && isWhole(x) && isWhole(y) &&
        copyStretched(surface, surfaceWidth, surfaceHeight, int(x), int(y), width, height, only))
        return;
    cairo_identity_matrix(m_cairo);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    double kx = double(surfaceWidth) / width, ky = double(surfaceHeight) / height;
    cairo_matrix_t matrix;
    // Leads from target pixels back to the surface. A surface 100 wide drawn 50 wide at x = 10 has
    // kx = 2 and an offset of -20, so pixel 10 reads column 0 and pixel 60 ends at 100.
    cairo_matrix_init(&matrix, kx, 0, 0, ky, -x * kx, -y * ky);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(m_cairo, pattern);
    cairo_pattern_destroy(pattern);  // the context holds it now
    if (only)
        for (const PixelRect& box : *only)
            cairo_rectangle(m_cairo, box.x, box.y, box.width, box.height);
    else
        cairo_rectangle(m_cairo, x, y, width, height);
    fillWithSource(m_cairo, alpha, opaque);
}

// Keeps the clip's bounding box in pixels for isCulled, which then needs no call to cairo for each
// drawing.
void RenderContext::updateClipBox()
{
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    double x0, y0, x1, y1;
    cairo_clip_extents(m_cairo, &x0, &y0, &x1, &y1);
    cairo_restore(m_cairo);
    m_clipBox = ClipBox{x0, y0, x1, y1};
}

// Narrows the clip to the union of the rectangles. This runs while measuring too, because
// drawUpright reads the clip to find out what a picture really hides.
void RenderContext::pushClip(const AffineTransform& nodeToWorld, const std::vector<Rect>& rectangles)
{
    flushClear();
    cairo_save(m_cairo);
    // The box is stored along with cairo's saved state; popClip restores both, so they must stay
    // in step.
    m_clipStack.push_back(m_clipBox);
    AffineTransform device = toDevice(nodeToWorld);
    cairo_new_path(m_cairo);
    // Under a singular transform the path stays empty and all is hidden, but the clip is still
    // pushed, so the matching popClip works as usual.
    if (isInvertible(device)) {
        setMatrix(nodeToWorld);
        for (const Rect& r : rectangles) {
            if (r.size.width <= 0 || r.size.height <= 0)
                continue;
            // All rectangles run the same way round, so under the non-zero
            // rule overlaps stay inside: the clip is their union.
            cairo_rectangle(m_cairo, r.origin.x, r.origin.y, r.size.width, r.size.height);
        }
    }
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
    // An empty path clips everything away.
    cairo_clip(m_cairo);
    updateClipBox();
}

void RenderContext::pushClip(const AffineTransform& nodeToWorld, const Rect& rectangle)
{
    pushClip(nodeToWorld, std::vector<Rect>{rectangle});
}

void RenderContext::popClip()
{
    // A cairo_restore without a matching save would put the context into an error state for good.
    if (m_clipStack.empty()) {
        log("RenderContext: popClip without pushClip");
        return;
    }
    cairo_restore(m_cairo);
    m_clipBox = m_clipStack.back();
    m_clipStack.pop_back();
}

// An inverted clip is a group: the content is drawn into a layer, and popInvertedClip erases the
// rectangles from it before it is composited.
void RenderContext::pushInvertedClip() { pushGroup(); }

void RenderContext::popInvertedClip(const AffineTransform& nodeToWorld, const std::vector<Rect>& rectangles)
{
    if (m_groupDepth == 0) {
        log("RenderContext: popInvertedClip without pushInvertedClip");
        return;
    }
    if (m_measuring) {
        --m_groupDepth;
        return;
    }
    AffineTransform device = toDevice(nodeToWorld);
    // Under a singular transform the rectangles have no area, so nothing is cut out and the
    // content shows whole.
    if (isInvertible(device)) {
        setMatrix(nodeToWorld);
        cairo_new_path(m_cairo);
        for (const Rect& r : rectangles)
            if (r.size.width > 0 && r.size.height > 0)
                cairo_rectangle(m_cairo, r.origin.x, r.origin.y, r.size.width, r.size.height);
        // With a source of full alpha this operator erases what the group holds inside the
        // rectangles and ignores the source's colour.
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_rgba(m_cairo, 0, 0, 0, 1);
        cairo_fill(m_cairo);
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
    }
    popGroup(255);
}

}  // namespace stage
