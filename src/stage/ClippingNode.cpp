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
    if (isRunning()) {
        if (old)
            old->onExit();
        if (m_stencil)
            m_stencil->onEnter();
    }
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_stencil)
        m_stencil->onEnter();
}

void ClippingNode::onExit()
{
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
        if (rectangles.empty()) {
            Node::visit(context, parentToWorld, parentOpacity, parentColor);
            return;
        }
        context.pushInvertedClip();
        Node::visit(context, parentToWorld, parentOpacity, parentColor);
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
