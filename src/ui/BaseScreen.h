// A screen with the standard background picture.
#pragma once

#include "ui/Screen.h"

class BaseScreen : public Screen {
public:
    // The colour of every full screen's title.
    static const stage::Color4B kTitleColour;

    BaseScreen();
    bool init() override;

    // The title in the title colour at full opacity, and the back hint.
    void addTitleBar(const std::string& title);
    // The panel picture `file` under the title bar, centred at kPanelCentre
    // (nothing when the picture is missing: the screen works without it).
    static const stage::Vec2 kPanelCentre;
    void addPanel(const std::string& file);

protected:
    explicit BaseScreen(SCREEN_ID id);
};
