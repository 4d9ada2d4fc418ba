// The pulse of a UI element.

#include "game/ui/ui_zoom.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace game {

void UIZoom::start() {
    m_currScale = m_noneScale = transform().localScale().x;
    m_small = true;
}

void UIZoom::update() {
    float d = scene().time().deltaTime() * Speed;
    // One direction per frame: a frame that reaches a bound turns there, and the next frame moves away.
    if (m_small) {
        m_currScale -= d;
        if (m_currScale < mixScale) {
            m_currScale = mixScale;
            m_small = false;
        }
    } else {
        m_currScale += d;
        if (m_currScale > m_noneScale) {
            m_currScale = m_noneScale;
            m_small = true;
        }
    }
    transform().setLocalScale(m_vect * m_currScale);
}

} // namespace game
