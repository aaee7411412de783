#include "stage/DamageTracker.h"

#include "stage/Director.h"
#include "stage/Node.h"
#include "stage/Scene.h"
#include "stage/Transition.h"

#include <algorithm>

namespace stage {

namespace {

float area(const Rect& r) { return r.size.width * r.size.height; }

bool contains(const Rect& outer, const Rect& inner)
{
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

bool overlaps(const Rect& a, const Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace

void DamageRegion::add(const Rect& rect)
{
    if (m_full || !(rect.size.width > 0) || !(rect.size.height > 0))
        return;
    Rect grown = rect;
    // Swallow every rectangle the new one overlaps as long as their union
    // paints hardly more than the two would; repeat, as the union may reach
    // further ones.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < m_rects.size(); ++i) {
            const Rect& other = m_rects[i];
            if (contains(other, grown))
                return;
            Rect both = other.unionWithRect(grown);
            if (contains(grown, other) || (overlaps(other, grown) && area(both) <= area(other) + area(grown))) {
                grown = both;
                m_rects.erase(m_rects.begin() + long(i));
                merged = true;
                break;
            }
        }
    }
    m_rects.push_back(grown);
    if (m_rects.size() > kMaxRects) {
        Rect box = m_rects.front();
        for (const Rect& r : m_rects)
            box = box.unionWithRect(r);
        m_rects.assign(1, box);
    }
}

void DamageRegion::clear()
{
    m_rects.clear();
    m_full = false;
}

DamageTracker& DamageTracker::getInstance()
{
    // Never destroyed: nodes released during static destruction still report.
    static DamageTracker* instance = new DamageTracker();
    return *instance;
}

void DamageTracker::attach(DamageRegion* region)
{
    if (!region || std::find(m_regions.begin(), m_regions.end(), region) != m_regions.end())
        return;
    region->addFull();
    m_regions.push_back(region);
}

void DamageTracker::detach(DamageRegion* region)
{
    m_regions.erase(std::remove(m_regions.begin(), m_regions.end(), region), m_regions.end());
}

void DamageTracker::add(const Rect& designRect)
{
    for (DamageRegion* region : m_regions)
        region->add(designRect);
}

void DamageTracker::addFullScreen()
{
    ++m_wholeScreenChanges;
    reportFullScreen();
}

void DamageTracker::addPicturesArrived()
{
    ++m_pictureArrivals;
    reportFullScreen();
    // What a node covers may depend on its picture's pixels (a nine-slice
    // leaves out its clear margins): every shown node is walked again at
    // the next collection, so that what it covers now is known when it
    // next changes.
    // A transition's new scene is walked whole when it ends; its leaving
    // one only if it showed a picture that was awaited (it is drawn whole
    // again then, and its walk must not ask for more).
    Director& director = Director::getInstance();
    if (auto* transition = dynamic_cast<Transition*>(director.getRunningScene())) {
        Scene* out = transition->getOutScene();
        if (out && transition->outShowedAwaitedPictures())
            out->markSubtreeDirty();
    } else if (Scene* scene = director.getRunningScene()) {
        scene->markSubtreeDirty();
    }
    if (Node* notification = director.getNotificationNode())
        notification->markSubtreeDirty();
}

void DamageTracker::reportFullScreen()
{
    for (DamageRegion* region : m_regions)
        region->addFull();
}

void DamageTracker::collect()
{
    Director& director = Director::getInstance();
    // A transition draws scenes that are not its children, changing every
    // pixel each frame anyway; when it ends, the new scene is walked whole.
    Size size = director.getDesignResolutionSize();
    Rect screen(0, 0, size.width, size.height);
    if (auto* transition = dynamic_cast<Transition*>(director.getRunningScene())) {
        reportFullScreen();
        // The outgoing scene's marks are walked as while it ran, so that the
        // transition learns when what it shows changes.
        Scene* out = transition->getOutScene();
        if (out && out->m_dirty != 0) {
            // Its rectangles go to the transition alone, which draws them
            // again into the layer it keeps of the scene; the screen is
            // repainted whole anyway.
            std::vector<DamageRegion*> screens{&transition->outSceneDamage()};
            screens.swap(m_regions);
            out->collectDamage(AffineTransform::identity(), screen, false, *this);
            screens.swap(m_regions);
        }
        return;
    }
    if (Scene* scene = director.getRunningScene())
        scene->collectDamage(AffineTransform::identity(), screen, false, *this);
    if (Node* notification = director.getNotificationNode())
        notification->collectDamage(AffineTransform::identity(), screen, false, *this);
}

}  // namespace stage
