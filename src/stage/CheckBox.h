// A check box: a background picture with a check mark picture over it while
// selected. Its listener hears only the user's toggles (a touch on the box,
// or a press that an owning item forwards through toggleByUser); a program
// setting the state with setSelected is not told back what it did.
//
// The director delivers touches to layers only, so a layer that holds check
// boxes forwards its touches to onTouchBegan/onTouchEnded. A disabled box is
// drawn in grey and ignores the user. The anchor is the centre.
// User-interface thread only.
#pragma once

#include "stage/Node.h"
#include "stage/Touch.h"

#include <functional>
#include <string>

namespace stage {

class Sprite;

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox : public Node {
public:
    using EventCallback = std::function<void(CheckBox* sender, CheckBoxEventType event)>;

    // Picture names go through the search paths. Null, with a log line, when
    // either picture cannot be loaded.
    static RefPtr<CheckBox> create(const std::string& backgroundFile, const std::string& checkMarkFile);
    CheckBox();
    ~CheckBox() override;
    // The content size becomes the background's size; both pictures are
    // centred in it.
    virtual bool initWithFiles(const std::string& backgroundFile, const std::string& checkMarkFile);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Whether touches on the box toggle it (presses forwarded by an owner
    // through toggleByUser do not depend on it).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }

    // One listener; setting another replaces it.
    void setEventListener(EventCallback callback) { m_listener = std::move(callback); }

    // The user toggled the box: flips it and tells the listener. False, and
    // nothing happens, while the box is disabled.
    bool toggleByUser();

    // Touch forwarding. Began takes the touch (returns true) when it lands on
    // the visible, enabled, touch-enabled box; ended toggles when the touch
    // is still on it. A cancelled touch toggles nothing.
    bool onTouchBegan(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled(const Touch& touch);
    // Whether a world point lies on the box.
    bool hitTest(const Vec2& worldPoint) const;

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    void onContentSizeChanged() override;
    Rect getDrawnRect() const override;

private:
    bool isShownInTree() const;
    void layoutPictures();

    RefPtr<Sprite> m_background;  // drawn by the box, not children
    RefPtr<Sprite> m_checkMark;
    bool m_selected = false;
    bool m_enabled = true;
    bool m_touchEnabled = true;
    bool m_tracking = false;
    EventCallback m_listener;
};

}  // namespace stage
