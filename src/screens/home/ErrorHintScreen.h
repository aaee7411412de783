// The network-error dialog: laid over a screen whose request failed, it
// offers only a reload of the current screen. Back does nothing, so the user
// cannot carry on with a screen that lacks its data.
#pragma once

#include "ui/Screen.h"

class ErrorHintScreen : public Screen {
public:
    ErrorHintScreen();
    ~ErrorHintScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void clear() override;
};
