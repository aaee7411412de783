// A screen with the standard background picture.
#pragma once

#include "ui/Screen.h"

class BaseScreen : public Screen {
public:
    BaseScreen();
    bool init() override;

protected:
    explicit BaseScreen(SCREEN_ID id);
};
