#include "stage/Renderer.h"

#include "stage/DamageBoxes.h"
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
    // Pictures with copies made ahead for this frame: the scene does not
    // change while it is drawn, so they live until its end.
    std::vector<const Texture*> madeAhead;
    for (const PixelBox& box : boxes) {
        // Each box on its own: cairo draws a drawing cut by a clip of
        // several boxes differently from one cut by none. A drawing that is
        // inexact when cut brings a larger box, drawn again whole.
        painted += area(paintExactly(box, width, height, [&](const PixelBox& part, bool all) {
            // A large part is walked once first, painting nothing, to find
            // what opaque pictures will cover (a screen's background under
            // its posters); a small one costs more to walk twice than it saves.
            std::vector<Occluder> occluders;
            if (area(part) * kMeasuredShare >= whole) {
                RenderContext measure(m_image, design);
                measure.measureOnly();
                if (!all)
                    measure.limitTo(part);
                director.drawScene(measure);
                // The copies the part will shrink its pictures into are
                // made side by side first (a new screen's posters).
                std::vector<Texture::ScaledCopy> copies = measure.takeWantedCopies();
                Texture::makeScaledCopies(copies);
                for (const Texture::ScaledCopy& copy : copies)
                    madeAhead.push_back(copy.texture);
                occluders = measure.takeOccluders();
            }
            RenderContext context(m_image, design);
            context.useLayerCache(&m_layers);
            context.setOccluders(std::move(occluders));
            if (!all)
                context.limitTo(part);
            context.clear(Color4B(0, 0, 0, 255));
            director.drawScene(context);
            m_lastDrawCount += context.getDrawCount();
            return context.getInexactBounds();
        }));
    }
    m_lastPaintedShare = std::min(1.0, double(painted) / double(whole));
    for (const Texture* texture : madeAhead)
        texture->dropCopiesMadeAhead();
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
