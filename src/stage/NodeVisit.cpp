// Drawing half of Node: the walk over the scene graph that hands every
// visible node its world transform and displayed opacity and colour.
#include "stage/Node.h"

#include "stage/RenderContext.h"

namespace stage {

void Node::visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor)
{
    if (!m_visible)
        return;
    // Repainting part of the screen: a subtree drawn wholly elsewhere is skipped.
    if (m_screenRectKnown && context.isOutsideLimit(m_subtreeScreenRect))
        return;
    AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    // parentOpacity and parentColor are what the parent passes on: its displayed
    // values when it cascades, full opacity and white when it does not.
    uint8_t opacity = multiplyChannel(m_opacity, parentOpacity);
    Color3B color = multiplyColor(m_color, parentColor);
    uint8_t childOpacity = m_cascadeOpacity ? opacity : 255;
    Color3B childColor = m_cascadeColor ? color : Color3B::white();

    sortChildrenIfNeeded();
    // Drawing must not change the tree; indices (not iterators) keep the walk
    // defined even if it does.
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(context, nodeToWorld, childOpacity, childColor);
    draw(context, nodeToWorld, opacity, color);
    for (; i < children.size(); ++i)
        children[i]->visit(context, nodeToWorld, childOpacity, childColor);
}

void Node::draw(RenderContext&, const AffineTransform&, uint8_t, Color3B) {}

}  // namespace stage
