/*
 * Keeps a button's pressed, inside and interactable flags, shows them as a tint on one graphic and
 * runs the click listeners. The pointer callbacks update a flag and then call applyTint, which
 * picks the colour afresh from the current flags and the canvas groups above.
 */
#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

ClickEvent::Id ClickEvent::addListener(Listener listener) {
    Id id = m_nextId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void ClickEvent::removeListener(Id id) {
    std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
}

void ClickEvent::invoke() {
    // A copy: listeners may change the list (or destroy the button) while it is being walked.
    std::vector<Entry> listeners = m_listeners;
    for (auto& e : listeners)
        if (e.listener) e.listener();
}

void Button::setInteractable(bool on) {
    m_interactable = on;
    applyTint();
}

bool Button::isInteractable() const {
    return m_interactable && groupsAllowInteraction(object());
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = m_target.get()) return g;
    return object().getComponent<Graphic>();
}

void Button::setTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic(); old && old != graphic) old->setTint({1, 1, 1, 1});
    m_target = graphic;
    applyTint();
}

void Button::onPointerDown(const PointerEventData&) {
    m_pressed = true;
    applyTint();
}

void Button::onPointerUp(const PointerEventData&) {
    m_pressed = false;
    applyTint();
}

void Button::onPointerClick(const PointerEventData&) {
    // onPointerDown records a press whatever the state, so it is here that a disabled button is
    // kept from running its listeners.
    if (!isActiveAndEnabled() || !isInteractable()) return;
    m_onClick.invoke();
}

void Button::onPointerEnter(const PointerEventData&) {
    m_inside = true;
    applyTint();
}

void Button::onPointerExit(const PointerEventData&) {
    m_inside = false;
    applyTint();
}

void Button::onEnable() {
    applyTint();
}

void Button::onDisable() {
    // Both flags are dropped so that a button disabled in mid-press does not come back looking
    // pressed.
    m_pressed = m_inside = false;
    if (Graphic* g = targetGraphic()) g->setTint(m_colors.normal);
}

void Button::applyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    // The order ranks the states: disabled beats the rest, and pressed needs the pointer inside,
    // so a press dragged off the button shows normal until the pointer returns.
    if (!isInteractable())
        g->setTint(m_colors.disabled);
    else if (m_pressed && m_inside)
        g->setTint(m_colors.pressed);
    else if (m_inside)
        g->setTint(m_colors.highlighted);
    else
        g->setTint(m_colors.normal);
}

} // namespace engine
