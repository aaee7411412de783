// Waits: a timed action that changes nothing (a pause in a sequence).
#pragma once

#include "stage/ActionInterval.h"

namespace stage {

class Delay : public ActionInterval {
public:
    static RefPtr<Delay> create(float duration);
};

}  // namespace stage
