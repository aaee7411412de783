/*
 * Makes a scene and sizes it to the director's window size, or yields null when Node::init fails.
 */
#include "stage/Scene.h"

#include "stage/Director.h"

namespace stage {

RefPtr<Scene> Scene::create()
{
    RefPtr<Scene> scene = make<Scene>();
    return scene->init() ? scene : nullptr;
}

bool Scene::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace stage
