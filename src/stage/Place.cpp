/*
 * Stores a position and hands it to the target on update, whatever the time argument.
 */
#include "stage/Place.h"

#include "stage/Node.h"

namespace stage {

RefPtr<Place> Place::create(const Vec2& position)
{
    RefPtr<Place> action = make<Place>();
    action->m_position = position;
    return action;
}

void Place::update(float)
{
    if (m_target)
        m_target->setPosition(m_position);
}

}  // namespace stage
