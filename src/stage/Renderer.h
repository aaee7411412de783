// Draws the director's frame (running scene or transition, then the
// notification node) into a picture of the design area's aspect or any other
// size, stretched to fit, and writes it as PNG. The picture is kept from
// frame to frame and only what changed since the last frame is repainted
// (see DamageTracker); the pixels are the same as those of a drawing of the
// whole frame. A simulator window shows the same pixels.
#pragma once

#include "stage/DamageTracker.h"
#include "stage/Geometry.h"
#include "stage/Image.h"
#include "stage/RenderContext.h"

#include <string>

namespace stage {

class Node;

class Renderer {
public:
    // Pixel size of the picture; the design area (the director's design
    // resolution) is stretched over it.
    explicit Renderer(int width = 1920, int height = 1080);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getWidth() const { return m_image.getWidth(); }
    int getHeight() const { return m_image.getHeight(); }
    // Drops the picture and makes one of the new size (a resized window).
    void resize(int width, int height);

    // Repaint only what changed (the default), or the whole frame every time.
    enum class Repaint { Changes, Everything };
    void setRepaint(Repaint repaint);
    Repaint getRepaint() const { return m_repaint; }

    // The director's frame. Uncovered parts are black. A frame in which
    // nothing changed leaves the picture as it was.
    const Image& renderFrame();
    // Any subtree drawn as a root over the design area (tests, tools); always
    // drawn whole, and the next director's frame is drawn whole too.
    const Image& renderNode(Node* node, Color4B background = Color4B(0, 0, 0, 255));

    const Image& getImage() const { return m_image; }
    bool writePng(const std::string& path) const { return m_image.savePng(path); }
    // Draw calls that reached the picture in the last frame.
    size_t getLastDrawCount() const { return m_lastDrawCount; }
    // Share of the picture's pixels the last frame painted anew (0 to 1).
    double getLastPaintedShare() const { return m_lastPaintedShare; }

private:
    Image m_image;
    DamageRegion m_damage;
    LayerCache& m_layers = LayerCache::shared();
    Repaint m_repaint = Repaint::Changes;
    size_t m_lastDrawCount = 0;
    double m_lastPaintedShare = 0;
};

}  // namespace stage
