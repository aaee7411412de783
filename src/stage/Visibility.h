// Shows, hides or toggles the target at once.
#pragma once

#include "stage/ActionInstant.h"

namespace stage {

// The factories differ only in the stored Change; update() reads it and ignores its time argument.
class Visibility : public ActionInstant {
public:
    enum class Change { Show, Hide, Toggle };

    static RefPtr<Visibility> show() { return create(Change::Show); }
    static RefPtr<Visibility> hide() { return create(Change::Hide); }
    static RefPtr<Visibility> toggle() { return create(Change::Toggle); }
    static RefPtr<Visibility> create(Change change);

    void update(float t) override;

private:
    // create() overwrites this default with the change asked for.
    Change m_change = Change::Show;
};

}  // namespace stage
