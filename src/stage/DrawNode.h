// A node that draws what it is told: filled rectangles and polygons, outlines
// and lines, in its own space, until clear(). As a clipping node's stencil
// its filled rectangles are the visible area.
#pragma once

#include "stage/Color4F.h"
#include "stage/Node.h"

#include <vector>

namespace stage {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    // The rectangle spanned by two opposite corners, in any order.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
    // A filled polygon with an outline of borderWidth (0: none).
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // The outline of a rectangle, one unit wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width = 1);
    void clear();

    // The filled rectangles drawn so far, in node space.
    const std::vector<Rect>& getSolidRects() const { return m_solidRects; }
    bool isEmpty() const { return m_shapes.empty(); }

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    Rect getDrawnRect() const override;

private:
    enum class Kind { Fill, Stroke, ClosedStroke };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points;
        Color4B color;
        float width;
    };
    void addShape(Shape shape);
    std::vector<Shape> m_shapes;
    std::vector<Rect> m_solidRects;
};

}  // namespace stage
