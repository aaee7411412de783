/*
 * Records shapes as point lists in node space and replays them, oldest first, each time the node
 * is drawn. The drawing calls turn their arguments into one or two shapes and pass them to
 * addShape, which stores them and marks the node dirty. Rectangles from drawSolidRect also go into
 * a second list, the one getSolidRects returns, and clear empties both.
 */
#include "stage/DrawNode.h"

#include "stage/RenderContext.h"

#include <algorithm>
#include <utility>

namespace stage {

namespace {

// Corners may come in any order: (5, 1) and (2, 4) give origin (2, 1) and size 3 by 3, so the size
// is not negative.
Rect spanned(const Vec2& a, const Vec2& b)
{
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return Rect(x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y);
}

}  // namespace

RefPtr<DrawNode> DrawNode::create()
{
    RefPtr<DrawNode> node = make<DrawNode>();
    return node->init() ? node : nullptr;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    drawSolidRect(origin, destination, color.toColor4B());
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color)
{
    Rect r = spanned(origin, destination);
    // Nothing else feeds this list, so a rectangle filled through drawSolidPoly or drawPolygon is
    // drawn but is missing from getSolidRects.
    m_solidRects.push_back(r);
    addShape(Shape{Kind::Fill,
                             {r.origin, Vec2(r.getMaxX(), r.getMinY()), Vec2(r.getMaxX(), r.getMaxY()),
                              Vec2(r.getMinX(), r.getMaxY())},
                             color,
                             0});
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color)
{
    if (points.size() < 3)
        return;
    addShape(Shape{Kind::Fill, points, color.toColor4B(), 0});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    if (points.size() < 2)
        return;
    // Two points enclose no area and get no fill, but the border below is still drawn.
    if (points.size() >= 3)
        addShape(Shape{Kind::Fill, points, fillColor.toColor4B(), 0});
    // Added after the fill, because draw goes through the list in order and the border has to end
    // up on top.
    if (borderWidth > 0)
        addShape(Shape{Kind::ClosedStroke, points, borderColor.toColor4B(), borderWidth});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    Rect r = spanned(origin, destination);
    addShape(Shape{Kind::ClosedStroke,
                             {r.origin, Vec2(r.getMaxX(), r.getMinY()), Vec2(r.getMaxX(), r.getMaxY()),
                              Vec2(r.getMinX(), r.getMaxY())},
                             color.toColor4B(),
                             1});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width)
{
    addShape(Shape{Kind::Stroke, {from, to}, color.toColor4B(), width});
}

void DrawNode::addShape(Shape shape)
{
    m_shapes.push_back(std::move(shape));
    markDirty();
}

void DrawNode::clear()
{
    // Clearing an empty node leaves it unmarked, so nothing is redrawn for it.
    if (m_shapes.empty() && m_solidRects.empty())
        return;
    m_shapes.clear();
    m_solidRects.clear();
    markDirty();
}

Rect DrawNode::getDrawnRect() const
{
    // Makes the first point replace the default rectangle instead of being joined with it.
    bool first = true;
    Rect bounds;
    for (const Shape& shape : m_shapes) {
        // A line reaches half its width past its points, and antialiasing a
        // pixel more; fills are covered by the renderer's own margin.
        float reach = shape.kind == Kind::Fill ? 0.0f : shape.width * 0.5f + 1.0f;
        // A line from (0, 0) to (10, 0) of width 4 has a reach of 3, so its bounds run from (-3,
        // -3) to (13, 3).
        for (const Vec2& p : shape.points) {
            Rect around(p.x - reach, p.y - reach, 2 * reach, 2 * reach);
            bounds = first ? around : bounds.unionWithRect(around);
            first = false;
        }
    }
    // A flat fill still counts as drawn.
    if (!first && (bounds.size.width <= 0 || bounds.size.height <= 0))
        bounds = Rect(bounds.origin.x - 1, bounds.origin.y - 1, bounds.size.width + 2, bounds.size.height + 2);
    // With no points recorded this is still the default rectangle; the widening above applies only
    // when something was drawn.
    return bounds;
}

void DrawNode::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    for (const Shape& shape : m_shapes) {
        // The stored colour stays as it was given. Opacity and tint are applied at each draw, so a
        // change of either needs no new shapes.
        Color4B c = shadeColor(shape.color, opacity, color);
        switch (shape.kind) {
        case Kind::Fill:
            context.fillPolygon(nodeToWorld, shape.points.data(), shape.points.size(), c);
            break;
        case Kind::Stroke:
            context.strokePolyline(nodeToWorld, shape.points.data(), shape.points.size(), false, shape.width, c);
            break;
        case Kind::ClosedStroke:
            context.strokePolyline(nodeToWorld, shape.points.data(), shape.points.size(), true, shape.width, c);
            break;
        }
    }
}

}  // namespace stage
