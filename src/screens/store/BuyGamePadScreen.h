// The gamepad shop page: one picture from the service about buying a
// gamepad, opened by the game details' "buyGamePad". Back returns there.
#pragma once

#include "screens/common/PicturePage.h"

class BuyGamePadScreen : public PicturePage {
public:
    BuyGamePadScreen();
};
