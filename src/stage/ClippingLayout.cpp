/*
 * Paints an optional solid background and confines the children to the content rectangle while
 * clipping is on. Clip, drawn area and damage limit are all built from that same rectangle, so
 * what is reported as changed matches what is painted. visit wraps Node::visit in one push and one
 * pop of the clip, and without clipping hands over to it directly.
 */
#include "stage/ClippingLayout.h"

#include "stage/RenderContext.h"

namespace stage {

RefPtr<ClippingLayout> ClippingLayout::create()
{
    RefPtr<ClippingLayout> layout = make<ClippingLayout>();
    return layout->init() ? layout : nullptr;
}

bool ClippingLayout::init() { return Node::init(); }

void ClippingLayout::setClippingEnabled(bool enabled)
{
    if (enabled == m_clippingEnabled)
        return;
    m_clippingEnabled = enabled;
    // Clipping decides what the descendants show, so the whole subtree is marked and not just this
    // node's background.
    markSubtreeDirty();
}

void ClippingLayout::setBackGroundColorType(BackgroundColorType type) { changeDrawing(m_backgroundType, type); }

void ClippingLayout::setBackGroundColor(const Color3B& color) { changeDrawing(m_backgroundColor, color); }

void ClippingLayout::setBackGroundColorOpacity(uint8_t opacity) { changeDrawing(m_backgroundOpacity, opacity); }

Rect ClippingLayout::getDrawnRect() const
{
    // Must stay the same test as in draw: without a solid background nothing is painted, so the
    // area is empty.
    if (m_backgroundType != BackgroundColorType::Solid)
        return Rect();
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height);
}

void ClippingLayout::clipChildrenDamage(const AffineTransform& nodeToWorld, Rect& clip) const
{
    if (!m_clippingEnabled)
        return;
    const Size& size = getContentSize();
    // The incoming clip is replaced, not intersected; with clipping off the caller's value stays
    // as it was.
    clip = nodeToWorld.apply(Rect(0, 0, size.width, size.height));
}

void ClippingLayout::visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                           Color3B parentColor)
{
    if (!isVisible())
        return;
    if (!m_clippingEnabled) {
        Node::visit(context, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size& size = getContentSize();
    // Needed only to place the clip. Node::visit still gets parentToWorld, since it takes the
    // parent's transform.
    AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    context.pushClip(nodeToWorld, Rect(0, 0, size.width, size.height));
    Node::visit(context, parentToWorld, parentOpacity, parentColor);
    context.popClip();
}

void ClippingLayout::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    if (m_backgroundType != BackgroundColorType::Solid)
        return;
    const Size& size = getContentSize();
    Color4B background(m_backgroundColor.r, m_backgroundColor.g, m_backgroundColor.b, m_backgroundOpacity);
    context.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height), shadeColor(background, opacity, color));
}

}  // namespace stage
