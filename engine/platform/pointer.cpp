/*
 * Folds events into position, held state and edge flags; a tap within one frame leaves both flags
 * set.
 */
#include "engine/platform/pointer.h"

namespace engine {

void Pointer::apply(const PointerEvent& event) {
    if (m_recording) m_recorded.push_back(event);
    m_position = event.position;
    switch (event.type) {
    case PointerEvent::Type::Down:
        // A repeated Down while held raises no new edge.
        if (!m_held) m_wentDown = true;
        m_held = true;
        break;
    case PointerEvent::Type::Up:
        if (m_held) m_wentUp = true;
        m_held = false;
        break;
    case PointerEvent::Type::Move:
        break;
    }
}

} // namespace engine
