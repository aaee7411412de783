#include "stage/Renderer.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage {

namespace {

// A part of the frame at least this share of it (1 / kMeasuredShare) is
// measured for what opaque pictures cover before it is painted.
constexpr long long kMeasuredShare = 32;

using PixelBox = RenderContext::PixelBox;

constexpr size_t kMaxPasses = 12;

bool overlapOrTouch(const PixelBox& a, const PixelBox& b)
{
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

PixelBox unite(const PixelBox& a, const PixelBox& b)
{
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

long long area(const PixelBox& b) { return (long long)b.width * b.height; }

// The damaged design rectangles as whole device pixels, one pixel wider on
// every side than their exact edges: pictures land on rounded pixels and
// edges are antialiased, so a change can reach the pixel next to its edge.
std::vector<PixelBox> deviceBoxes(const DamageRegion& damage, Size design, int width, int height)
{
    std::vector<PixelBox> boxes;
    if (damage.isFull()) {
        boxes.push_back(PixelBox{0, 0, width, height});
        return boxes;
    }
    double sx = design.width > 0 ? width / double(design.width) : 1;
    double sy = design.height > 0 ? height / double(design.height) : 1;
    for (const Rect& r : damage.getRects()) {
        // Design y grows upwards, pixel rows downwards.
        int x0 = std::max(0, int(std::floor(r.getMinX() * sx)) - 1);
        int x1 = std::min(width, int(std::ceil(r.getMaxX() * sx)) + 1);
        int y0 = std::max(0, int(std::floor((design.height - r.getMaxY()) * sy)) - 1);
        int y1 = std::min(height, int(std::ceil((design.height - r.getMinY()) * sy)) + 1);
        if (x1 <= x0 || y1 <= y0)
            continue;
        PixelBox box{x0, y0, x1 - x0, y1 - y0};
        // Boxes that meet once widened become one when that paints little more.
        for (size_t i = 0; i < boxes.size();) {
            PixelBox both = unite(boxes[i], box);
            if (overlapOrTouch(boxes[i], box) && area(both) <= area(boxes[i]) + area(box)) {
                box = both;
                boxes.erase(boxes.begin() + long(i));
                i = 0;
                continue;
            }
            ++i;
        }
        boxes.push_back(box);
    }
    // Each box is a pass over the tree: many small ones cost more than the
    // pixels between them.
    if (boxes.size() > kMaxPasses) {
        PixelBox all = boxes.front();
        for (const PixelBox& box : boxes)
            all = unite(all, box);
        boxes.assign(1, all);
    }
    return boxes;
}

}  // namespace

Renderer::Renderer(int width, int height)
{
    resize(width, height);
    DamageTracker::getInstance().attach(&m_damage);
}

Renderer::~Renderer() { DamageTracker::getInstance().detach(&m_damage); }

void Renderer::resize(int width, int height)
{
    if (!m_image.isEmpty() && width == m_image.getWidth() && height == m_image.getHeight())
        return;
    if (!m_image.initWithColor(width, height, Color4B(0, 0, 0, 255)))
        log("Renderer: cannot make a %dx%d picture", width, height);
    m_damage.addFull();
}

void Renderer::setRepaint(Repaint repaint)
{
    m_repaint = repaint;
    m_damage.addFull();
}

const Image& Renderer::renderFrame()
{
    Director& director = Director::getInstance();
    DamageTracker::getInstance().collect();
    if (m_repaint == Repaint::Everything)
        m_damage.addFull();
    const Size design = director.getDesignResolutionSize();
    const int width = m_image.getWidth(), height = m_image.getHeight();
    std::vector<PixelBox> boxes = deviceBoxes(m_damage, design, width, height);
    m_damage.clear();
    m_lastDrawCount = 0;
    m_lastPaintedShare = 0;
    if (boxes.empty() || m_image.isEmpty()) {
        m_layers.endFrame();
        return m_image;
    }

    const long long whole = (long long)width * height;
    long long painted = 0;
    for (PixelBox box : boxes) {
        // Each box on its own: cairo draws a drawing cut by a clip of
        // several boxes differently from one cut by none. A drawing that is
        // inexact when cut brings a larger box, drawn again whole.
        for (int attempt = 0;; ++attempt) {
            const bool all = area(box) == whole;
            // A large part is walked once first, painting nothing, to find
            // what opaque pictures will cover (a screen's background under
            // its posters); a small one costs more to walk twice than it saves.
            std::vector<Occluder> occluders;
            if (area(box) * kMeasuredShare >= whole) {
                RenderContext measure(m_image, design);
                measure.measureOnly();
                if (!all)
                    measure.limitTo(box);
                director.drawScene(measure);
                occluders = measure.takeOccluders();
            }
            RenderContext context(m_image, design);
            context.useLayerCache(&m_layers);
            context.setOccluders(std::move(occluders));
            if (!all)
                context.limitTo(box);
            context.clear(Color4B(0, 0, 0, 255));
            director.drawScene(context);
            m_lastDrawCount += context.getDrawCount();
            const PixelBox& inexact = context.getInexactBounds();
            if (all || inexact.width <= 0) {
                painted += area(box);
                break;
            }
            box = attempt < 3 ? unite(box, inexact) : PixelBox{0, 0, width, height};
        }
    }
    m_lastPaintedShare = std::min(1.0, double(painted) / double(whole));
    m_layers.endFrame();
    return m_image;
}

const Image& Renderer::renderNode(Node* node, Color4B background)
{
    {
        RenderContext context(m_image, Director::getInstance().getDesignResolutionSize());
        context.useLayerCache(&m_layers);
        context.clear(background);
        if (node)
            node->visit(context, AffineTransform::identity(), 255, Color3B::white());
        context.drawDeferredAboveScene();
        m_lastDrawCount = context.getDrawCount();
    }
    m_lastPaintedShare = 1;
    m_damage.addFull();
    m_layers.endFrame();
    return m_image;
}

}  // namespace stage
