/*
 * Fills the node's content rectangle with one colour. The create and init overloads all end in the
 * three-argument initWithColor, which splits the Color4B: red, green and blue become the node's
 * colour and alpha its opacity. draw gets both back as parameters and joins them again for the
 * fill.
 */
#include "stage/LayerColor.h"

#include "stage/Director.h"
#include "stage/RenderContext.h"

namespace stage {

RefPtr<LayerColor> LayerColor::create()
{
    RefPtr<LayerColor> layer = make<LayerColor>();
    return layer->init() ? layer : nullptr;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color)
{
    RefPtr<LayerColor> layer = make<LayerColor>();
    return layer->initWithColor(color) ? layer : nullptr;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height)
{
    RefPtr<LayerColor> layer = make<LayerColor>();
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color)
{
    Size size = Director::getInstance().getVisibleSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Node::init is named outright: the class's own init comes back here through initWithColor and
    // would recurse without end.
    if (!Node::init())
        return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

Rect LayerColor::getDrawnRect() const
{
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height);
}

void LayerColor::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    const Size& size = getContentSize();
    context.fillRect(nodeToWorld, Rect(0, 0, size.width, size.height), Color4B(color.r, color.g, color.b, opacity));
}

}  // namespace stage
