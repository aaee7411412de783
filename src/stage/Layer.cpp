/*
 * Sets up a layer sized to the director's window, read once during init and not followed
 * afterwards.
 */
#include "stage/Layer.h"

#include "stage/Director.h"

namespace stage {

RefPtr<Layer> Layer::create()
{
    RefPtr<Layer> layer = make<Layer>();
    return layer->init() ? layer : nullptr;
}

bool Layer::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace stage
