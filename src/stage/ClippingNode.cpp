/*
 * Limits where a node's children show to the filled rectangles of a stencil, or to everything
 * outside them when inverted. The stencil is held apart from the children, so setStencil, onEnter
 * and onExit pass running state on to it. visit and clipChildrenDamage place its rectangles
 * through the same chain of node and stencil transforms, which keeps damage and drawing in
 * agreement.
 */
#include "stage/ClippingNode.h"

#include "stage/RenderContext.h"

namespace stage {

RefPtr<ClippingNode> ClippingNode::create()
{
    RefPtr<ClippingNode> node = make<ClippingNode>();
    return node->init() ? node : nullptr;
}

RefPtr<ClippingNode> ClippingNode::create(DrawNode* stencil)
{
    RefPtr<ClippingNode> node = make<ClippingNode>();
    return node->init(stencil) ? node : nullptr;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(DrawNode* stencil)
{
    if (!Node::init())
        return false;
    // Runs only once the base is set up, so a failed init leaves no stencil attached.
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(DrawNode* stencil)
{
    if (stencil == m_stencil.get())
        return;
    // The stencil is not a child, so it follows the clipping node's
    // lifecycle by hand; hold the new one before the old one may go.
    RefPtr<DrawNode> old = m_stencil;
    m_stencil = stencil;
    releasePart(old.get());
    adoptPart(m_stencil.get());
    markSubtreeDirty();
    // A node that is not running yet skips this, because its own onEnter will enter the stencil
    // later.
    if (isRunning()) {
        if (old)
            old->onExit();
        if (m_stencil)
            m_stencil->onEnter();
    }
}

// Others may still hold the stencil after this node is gone, so the tie to it is cut here.
ClippingNode::~ClippingNode() { releasePart(m_stencil.get()); }

void ClippingNode::setInverted(bool inverted)
{
    if (inverted == m_inverted)
        return;
    m_inverted = inverted;
    markSubtreeDirty();
}

void ClippingNode::clipChildrenDamage(const AffineTransform& nodeToWorld, Rect& clip) const
{
    // Inverted, the children may show anywhere but inside the stencil.
    if (!m_stencil || m_inverted)
        return;
    const std::vector<Rect>& rectangles = m_stencil->getSolidRects();
    AffineTransform stencilToWorld = nodeToWorld.concat(m_stencil->getNodeToParentTransform());
    // Keeps the initial Rect out of the union: world boxes spanning x 10 to 15 and 30 to 35 give
    // 10 to 35.
    bool first = true;
    Rect box;
    for (const Rect& r : rectangles) {
        // Written as a negated comparison so that a NaN size is skipped along with zero and
        // negative ones.
        if (!(r.size.width > 0) || !(r.size.height > 0))
            continue;
        Rect world = stencilToWorld.apply(r);
        box = first ? world : box.unionWithRect(world);
        first = false;
    }
    // No rectangle: nothing of the children shows.
    clip = box;
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_stencil)
        m_stencil->onEnter();
}

void ClippingNode::onExit()
{
    // The reverse of onEnter: the stencil leaves before the node does.
    if (m_stencil)
        m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                         Color3B parentColor)
{
    if (!isVisible())
        return;
    if (!m_stencil) {
        Node::visit(context, parentToWorld, parentOpacity, parentColor);
        return;
    }
    AffineTransform stencilToWorld =
        parentToWorld.concat(getNodeToParentTransform()).concat(m_stencil->getNodeToParentTransform());
    const std::vector<Rect>& rectangles = m_stencil->getSolidRects();
    if (m_inverted) {
        // Nothing to cut out, so the children are drawn without a clip.
        if (rectangles.empty()) {
            Node::visit(context, parentToWorld, parentOpacity, parentColor);
            return;
        }
        context.pushInvertedClip();
        Node::visit(context, parentToWorld, parentOpacity, parentColor);
        // The push takes no shape; the rectangles are handed over here, after the children are
        // drawn, so every push needs this pop.
        context.popInvertedClip(stencilToWorld, rectangles);
        return;
    }
    if (rectangles.empty())
        return;
    context.pushClip(stencilToWorld, rectangles);
    Node::visit(context, parentToWorld, parentOpacity, parentColor);
    context.popClip();
}

}  // namespace stage
