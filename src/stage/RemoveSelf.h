// Removes the target from its parent (the end of a toast's animation).
#pragma once

#include "stage/ActionInstant.h"
#include "stage/Node.h"

namespace stage {

class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(Cleanup cleanup = Cleanup::Yes);

    void update(float t) override;

private:
    Cleanup m_cleanup = Cleanup::Yes;
};

}  // namespace stage
