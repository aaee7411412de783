/*
 * Applies the stored change to the target whenever update() runs, whatever the progress value, and
 * does nothing without a target.
 */
#include "stage/Visibility.h"

#include "stage/Node.h"

namespace stage {

RefPtr<Visibility> Visibility::create(Change change)
{
    RefPtr<Visibility> action = make<Visibility>();
    action->m_change = change;
    return action;
}

void Visibility::update(float)
{
    if (!m_target)
        return;
    switch (m_change) {
    case Change::Show:
        m_target->setVisible(true);
        break;
    case Change::Hide:
        m_target->setVisible(false);
        break;
    case Change::Toggle:
        // Depends on the present state, so a second update would undo the first.
        m_target->setVisible(!m_target->isVisible());
        break;
    }
}

}  // namespace stage
