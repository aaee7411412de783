// What changed on screen since a picture of the director's frame was last
// drawn. Nodes mark themselves when they change (see Node); before drawing,
// a renderer asks the tracker to walk the marked parts of the running scene
// and the notification node, which reports the rectangles those nodes left
// and the ones they now cover. Every renderer that shows the director's
// frame keeps a region of its own, so each repaints exactly what changed
// since its own last picture, whenever it draws.
//
// A scene replacement, a transition in progress (its scenes are not
// children of it) or a new notification node damage the whole screen.
//
// User-interface thread only, like the nodes.
#pragma once

#include "stage/Geometry.h"

#include <cstddef>
#include <vector>

namespace stage {

// Rectangles in design space; overlapping ones are merged when little is
// wasted, and many become their bounding box.
class DamageRegion {
public:
    void add(const Rect& rect);
    void addFull() { m_full = true; m_rects.clear(); }
    bool isFull() const { return m_full; }
    bool isEmpty() const { return !m_full && m_rects.empty(); }
    const std::vector<Rect>& getRects() const { return m_rects; }
    void clear();

    static constexpr size_t kMaxRects = 16;

private:
    std::vector<Rect> m_rects;
    bool m_full = false;
};

class DamageTracker {
public:
    static DamageTracker& getInstance();

    // A region that receives all damage from now on; it starts full, since
    // whoever shows it has drawn nothing yet. Detach it before it goes.
    void attach(DamageRegion* region);
    void detach(DamageRegion* region);

    // Walks the marked nodes of the director's tree (running scene, then the
    // notification node) and reports their damage to every region.
    void collect();
    // Reports a rectangle of design space to every region.
    void add(const Rect& designRect);
    void addFullScreen();
    // Counts the whole-screen reports from outside the damage walk, a new
    // scene for one, but for pictures arriving (below).
    unsigned long long getWholeScreenChanges() const { return m_wholeScreenChanges; }
    // Awaited pictures received their pixels in place (Texture::receive):
    // no node was marked, and which ones show them is not known, so the
    // whole screen is reported. Only a drawing that showed a picture while
    // it was awaited is changed by them (RenderContext::getAwaitedDrawn).
    void addPicturesArrived();
    unsigned long long getPictureArrivals() const { return m_pictureArrivals; }

    DamageTracker(const DamageTracker&) = delete;
    DamageTracker& operator=(const DamageTracker&) = delete;

private:
    DamageTracker() = default;
    void reportFullScreen();
    std::vector<DamageRegion*> m_regions;
    unsigned long long m_wholeScreenChanges = 0;
    unsigned long long m_pictureArrivals = 0;
};

}  // namespace stage
