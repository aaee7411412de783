// Blinks the target `times` times over the duration: each blink is hidden for
// the first half of its slice and shown for the second. The visibility the
// target had at the start is restored at the end.
#pragma once

#include "stage/ActionInterval.h"

namespace stage {

class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned m_times = 1;
    bool m_originalVisible = true;
};

}  // namespace stage
