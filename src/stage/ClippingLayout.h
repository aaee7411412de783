// A layout widget: a rectangle of its content size that, with clipping
// enabled, shows its children only inside that rectangle (scroll lists,
// pages). It may fill the rectangle with a background colour.
#pragma once

#include "stage/Node.h"

namespace stage {

class ClippingLayout : public Node {
public:
    enum class BackgroundColorType { None, Solid };

    static RefPtr<ClippingLayout> create();
    bool init() override;

    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return m_clippingEnabled; }

    void setBackGroundColorType(BackgroundColorType type);
    BackgroundColorType getBackGroundColorType() const { return m_backgroundType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return m_backgroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return m_backgroundOpacity; }

    void visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;
    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    Rect getDrawnRect() const override;
    void clipChildrenDamage(const AffineTransform& nodeToWorld, Rect& clip) const override;

private:
    bool m_clippingEnabled = false;
    BackgroundColorType m_backgroundType = BackgroundColorType::None;
    Color3B m_backgroundColor = Color3B::white();
    uint8_t m_backgroundOpacity = 255;
};

}  // namespace stage
