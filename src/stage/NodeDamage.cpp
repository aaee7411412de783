// Damage half of Node: the walk that turns the marks nodes set into the
// rectangles a renderer repaints (see DamageTracker).
#include "stage/Node.h"

#include "stage/DamageTracker.h"

#include <algorithm>

namespace stage {

namespace {

Rect intersect(const Rect& a, const Rect& b)
{
    float minX = std::max(a.getMinX(), b.getMinX());
    float minY = std::max(a.getMinY(), b.getMinY());
    float maxX = std::min(a.getMaxX(), b.getMaxX());
    float maxY = std::min(a.getMaxY(), b.getMaxY());
    if (!(maxX > minX) || !(maxY > minY))
        return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool isEmpty(const Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }

// A clip's edge between pixels is antialiased: the pixel it cuts lets
// through part of whatever is drawn in it, even drawing that lies wholly
// outside the clip but inside that pixel. A clip for damage is therefore
// taken wider by more than a pixel of the smallest picture drawn (half the
// design size in each direction, as a window shows it, and smaller).
constexpr float kClipEdgeReach = 4;

Rect widened(const Rect& r)
{
    if (isEmpty(r))
        return r;
    return Rect(r.origin.x - kClipEdgeReach, r.origin.y - kClipEdgeReach, r.size.width + 2 * kClipEdgeReach,
                r.size.height + 2 * kClipEdgeReach);
}

// Reports a drawn rectangle, or only the band around its hole.
void report(DamageTracker& tracker, const Rect& rect, const Rect& hole)
{
    if (isEmpty(rect))
        return;
    if (isEmpty(hole)) {
        tracker.add(rect);
        return;
    }
    tracker.add(Rect(rect.getMinX(), hole.getMaxY(), rect.size.width, rect.getMaxY() - hole.getMaxY()));
    tracker.add(Rect(rect.getMinX(), rect.getMinY(), rect.size.width, hole.getMinY() - rect.getMinY()));
    tracker.add(Rect(rect.getMinX(), hole.getMinY(), hole.getMinX() - rect.getMinX(), hole.size.height));
    tracker.add(Rect(hole.getMaxX(), hole.getMinY(), rect.getMaxX() - hole.getMaxX(), hole.size.height));
}

}  // namespace

void Node::collectDamage(const AffineTransform& parentToWorld, const Rect& clip, bool inherited,
                         DamageTracker& tracker)
{
    const uint8_t dirty = m_dirty;
    if (!inherited && dirty == 0)
        return;
    m_dirty = 0;
    m_screenRectKnown = true;
    const bool subtree = inherited || (dirty & kDirtySubtree);
    if (!m_visible) {
        // Hidden now: whatever the subtree showed is gone. Its marks stay
        // for when it shows again (which marks it whole anyway).
        if (subtree)
            leaveScreen(tracker);
        return;
    }
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    if (subtree || (dirty & kDirtySelf)) {
        const Rect local = getDrawnRect();
        const Rect now = isEmpty(local) ? Rect() : intersect(nodeToWorld.apply(local), clip);
        // A hole means something only while pixel rows stay rows.
        Rect hole;
        if (!isEmpty(now) && nodeToWorld.b == 0 && nodeToWorld.c == 0) {
            const Rect localHole = getDrawnHole();
            if (!isEmpty(localHole))
                hole = intersect(nodeToWorld.apply(localHole), now);
        }
        report(tracker, m_screenRect, m_screenHole);
        report(tracker, now, hole);
        m_screenRect = now;
        m_screenHole = hole;
    }
    if (subtree || (dirty & kDirtyChild)) {
        Rect childClip = clip;
        clipChildrenDamage(nodeToWorld, childClip);
        if (childClip != clip)
            childClip = intersect(widened(childClip), clip);
        for (Node* child : getChildren())
            child->collectDamage(nodeToWorld, childClip, subtree, tracker);
    }
    Rect bounds = m_screenRect;
    for (const Node* child : m_children)
        if (!isEmpty(child->m_subtreeScreenRect))
            bounds = isEmpty(bounds) ? child->m_subtreeScreenRect : bounds.unionWithRect(child->m_subtreeScreenRect);
    m_subtreeScreenRect = bounds;
}

void Node::leaveScreen(DamageTracker& tracker)
{
    if (isEmpty(m_subtreeScreenRect))
        return;
    m_subtreeScreenRect = Rect();
    report(tracker, m_screenRect, m_screenHole);
    m_screenRect = Rect();
    m_screenHole = Rect();
    for (Node* child : m_children)
        child->leaveScreen(tracker);
}

void Node::forgetScreenRects()
{
    m_screenRectKnown = false;
    for (Node* child : m_children)
        child->forgetScreenRects();
}

}  // namespace stage
