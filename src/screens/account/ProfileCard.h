// The account card: the user's picture, nickname, membership badge and
// expiry, account id and version line. The personal centre and the profile
// screen show the same card on card pictures of their own; only where the
// pieces sit differs (a Layout each).
//
// It shows HomePageScreen::s_userData and the session values as they are when
// the card is filled; it sends nothing. User-interface thread only.
#pragma once

#include "stage/Geometry.h"

#include <string>

class MySprite;

namespace stage {
class Label;
}

class ProfileCard {
public:
    // Where the pieces sit, in the card picture's own coordinates: the centre
    // of the picture and the badge, the middle of the left edge of each line.
    struct Layout {
        stage::Vec2 head;
        stage::Vec2 nickName;
        stage::Vec2 badge;
        stage::Vec2 vipTime;
        stage::Vec2 accountId;
        stage::Vec2 version;
    };
    static const Layout kPersonalCentre;
    static const Layout kProfileScreen;

    // What fill put on the card (null where a piece could not be made; no
    // badge for a membership level without one).
    struct Parts {
        MySprite* head = nullptr;
        stage::Label* nickName = nullptr;
        MySprite* badge = nullptr;
        stage::Label* vipTime = nullptr;
        stage::Label* accountId = nullptr;
        stage::Label* version = nullptr;
    };

    // The side of the square the user's picture is shown in.
    static constexpr float kHeadSize = 200;

    // Adds the pieces to `card` and asks for the user's picture.
    static Parts fill(MySprite* card, const Layout& layout);

    // "1.0_1_P": the application version, the hot-update version and P for a
    // phone build (device type "1"), T otherwise.
    static std::string versionText();
    // The badge picture of a membership level 0 to 3; null for any other.
    static const char* vipBadge(int vipType);
};
