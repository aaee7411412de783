// The favourites: the games the user keeps, the one added last first, as
// posters. A game marked in its details shows here the next time the screen
// opens. Opened from the personal centre's "favorite". User-interface thread
// only.
#pragma once

#include "screens/content/GameCollectionScreen.h"

class CollectScreen : public GameCollectionScreen {
public:
    CollectScreen();

protected:
    void sendRequest(NetHander& net) override;
    stage::RefPtr<MySprite> makeTile(const Json::Value& entry, const stage::Vec2& centre) override;
};
