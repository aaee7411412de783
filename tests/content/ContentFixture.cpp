#include "ContentFixture.h"

#include "ui/ScreenManager.h"

#include "stage/Scene.h"

namespace contenttest {

Screen* ContentTest::runScreen(SCREEN_ID id)
{
    stage::RefPtr<stage::Scene> scene = ScreenManager::getScene(id);
    EXPECT_NE(scene, nullptr) << id;
    if (!scene)
        return nullptr;
    director().runWithScene(scene.get());
    settle();
    Screen* screen = runningScreen();
    EXPECT_NE(screen, nullptr) << id;
    return screen;
}

MySprite* ContentTest::itemWithFlag(Screen* screen, const std::string& flag, size_t nth)
{
    std::vector<MySprite*> items = itemsWithFlag(screen, flag);
    return nth < items.size() ? items[nth] : nullptr;
}

std::vector<MySprite*> ContentTest::itemsWithFlag(Screen* screen, const std::string& flag)
{
    std::vector<MySprite*> items;
    if (!screen)
        return items;
    for (MyButton* button : screen->getCanTouchPoints()) {
        MySprite* sprite = button->asMySprite();
        if (sprite && sprite->getFlag() == flag)
            items.push_back(sprite);
    }
    return items;
}

std::vector<std::string> ContentTest::sentValues(const std::string& endpoint, const std::string& name) const
{
    std::vector<std::string> values;
    for (const std::string& url : sentUrls(endpoint))
        values.push_back(queryValue(url, name));
    return values;
}

}  // namespace contenttest
