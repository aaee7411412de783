// A rectangle of one colour covering the node's content size: dimming
// underlays, panels, bars. The colour's alpha is the node's opacity, so it
// fades and cascades like any other node.
#pragma once

#include "stage/Node.h"

namespace stage {

class LayerColor : public Node {
public:
    // Without a size it covers the whole design area (1920 x 1080).
    static RefPtr<LayerColor> create();
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    Rect getDrawnRect() const override;
};

}  // namespace stage
