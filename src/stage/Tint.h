// Changes the target's colour from its value at the start to a colour (to) or
// by signed per-channel amounts (by, clamped to 0..255).
#pragma once

#include "stage/ActionInterval.h"
#include "stage/Geometry.h"

namespace stage {

class Tint : public ActionInterval {
public:
    static RefPtr<Tint> to(float duration, const Color3B& color);
    // The same in `steps` equal steps (the colour changes only that many
    // times): a pulse that runs forever then passes through a few colours,
    // each drawn from a picture made once, and between steps nothing is
    // drawn anew. 0 steps: smoothly.
    static RefPtr<Tint> to(float duration, const Color3B& color, unsigned steps);
    static RefPtr<Tint> to(float duration, uint8_t r, uint8_t g, uint8_t b) { return to(duration, Color3B(r, g, b)); }
    static RefPtr<Tint> by(float duration, int deltaR, int deltaG, int deltaB);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    bool m_relative = false;
    unsigned m_steps = 0;
    int m_delta[3] = {0, 0, 0};
    Color3B m_start;
    Color3B m_end;
};

}  // namespace stage
