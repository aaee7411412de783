/*
 * Builds a timed pause, or returns null when initWithDuration refuses the duration.
 */
#include "stage/Delay.h"

namespace stage {

RefPtr<Delay> Delay::create(float duration)
{
    RefPtr<Delay> action = make<Delay>();
    return action->initWithDuration(duration) ? action : nullptr;
}

}  // namespace stage
