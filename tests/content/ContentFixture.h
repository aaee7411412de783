// The content screens on the home screens' fixture (the service in process,
// the simulated host, the picture pack, the virtual clock), with the ways in
// their tests share: a screen run as the first scene, and looks at items by
// their flag.
#pragma once

#include "HomeFixture.h"

#include "ui/MySprite.h"
#include "ui/Screen.h"
#include "ui/ScreenId.h"

#include <string>
#include <vector>

namespace contenttest {

class ContentTest : public hometest::HomeTest {
protected:
    // Builds screen `id` and runs it as the application's first scene;
    // returns it once its requests have come back.
    Screen* runScreen(SCREEN_ID id);
    template <typename T>
    T* run(SCREEN_ID id)
    {
        return dynamic_cast<T*>(runScreen(id));
    }

    // The `nth` registered item of `screen` with this flag, or null.
    static MySprite* itemWithFlag(Screen* screen, const std::string& flag, size_t nth = 0);
    static std::vector<MySprite*> itemsWithFlag(Screen* screen, const std::string& flag);
    // The value of `name` in the queries of the requests sent to `endpoint`, in order.
    std::vector<std::string> sentValues(const std::string& endpoint, const std::string& name) const;
};

}  // namespace contenttest
