// Changes the target's opacity from its value at the start to 255 (in), 0
// (out) or a given value (to).
#pragma once

#include "stage/ActionInterval.h"

#include <cstdint>

namespace stage {

class Fade : public ActionInterval {
public:
    static RefPtr<Fade> in(float duration) { return to(duration, 255); }
    static RefPtr<Fade> out(float duration) { return to(duration, 0); }
    static RefPtr<Fade> to(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t m_start = 255;
    uint8_t m_end = 255;
};

}  // namespace stage
