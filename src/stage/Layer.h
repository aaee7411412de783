// A full-window node that can take key and touch input. Input is delivered by
// the director to running layers of the running scene that have it enabled.
#pragma once

#include "stage/KeyCode.h"
#include "stage/Node.h"
#include "stage/Touch.h"

namespace stage {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
    Layer* asLayer() override { return this; }

    void setKeyboardEnabled(bool enabled) { m_keyboardEnabled = enabled; }
    bool isKeyboardEnabled() const { return m_keyboardEnabled; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }

    virtual void onKeyPressed(KeyCode code) { (void)code; }
    virtual void onKeyReleased(KeyCode code) { (void)code; }
    // Return true to receive the moves and the end of this touch.
    virtual bool onTouchBegan(const Touch& touch)
    {
        (void)touch;
        return false;
    }
    virtual void onTouchMoved(const Touch& touch) { (void)touch; }
    virtual void onTouchEnded(const Touch& touch) { (void)touch; }
    // A touch that was taken away (a new one began before this one ended).
    virtual void onTouchCancelled(const Touch& touch) { (void)touch; }

private:
    bool m_keyboardEnabled = false;
    bool m_touchEnabled = false;
};

}  // namespace stage
