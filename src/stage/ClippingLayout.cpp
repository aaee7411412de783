#include "stage/ClippingLayout.h"

#include "stage/RenderContext.h"

namespace stage {

RefPtr<ClippingLayout> ClippingLayout::create()
{
    RefPtr<ClippingLayout> layout = make<ClippingLayout>();
    return layout->init() ? layout : nullptr;
}

bool ClippingLayout::init() { return Node::init(); }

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
    auto scale = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); };
    Color4B fill(scale(m_backgroundColor.r, color.r), scale(m_backgroundColor.g, color.g),
                 scale(m_backgroundColor.b, color.b), scale(m_backgroundOpacity, opacity));
    context.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height), fill);
}

}  // namespace stage
