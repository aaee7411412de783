// The toast: a short text that slides down from above the top edge, stays a
// while and slides back up, fading in and out. It lives under the director's
// notification node, so it survives scene changes and takes no input. Shown
// with Globe::showHintText.
#pragma once

#include "stage/Node.h"

#include <string>

namespace stage {
class NineSliceSprite;
}

class HintDialogue : public stage::Node {
public:
    static stage::RefPtr<HintDialogue> create();
    bool init() override;
    void update(float dt) override;

    // Builds the box around the text and starts its animation; it stays
    // `seconds` in place.
    void setTipStr(const std::string& text, float seconds);
    // The box (null once the toast has ended and removed it).
    stage::NineSliceSprite* getBackground() const { return background; }

    virtual float getSpeedTimeIn() const { return speedTimeIn; }
    virtual void setSpeedTimeIn(float value) { speedTimeIn = value; }
    virtual float getSpeedTimeOut() const { return speedTimeOut; }
    virtual void setSpeedTimeOut(float value) { speedTimeOut = value; }
    virtual float getyanChiTime() const { return yanChiTime; }
    virtual void setyanChiTime(float value) { yanChiTime = value; }
    virtual int getFontSize() const { return fontSize; }
    virtual void setFontSize(int value) { fontSize = value; }
    virtual int getHangNum() const { return hangNum; }
    virtual void setHangNum(int value) { hangNum = value; }

    // Where the box rests and where it starts and ends (above the top edge).
    static constexpr float kShownX = 960;
    static constexpr float kShownY = 980;
    static constexpr float kHiddenY = 1100;

private:
    stage::NineSliceSprite* background = nullptr;
    float speedTimeIn = 0.3f;
    float speedTimeOut = 0.6f;
    float yanChiTime = 2.0f;
    int fontSize = 30;
    int hangNum = 30;
};
