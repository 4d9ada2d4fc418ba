#pragma once
// A button: click listeners, an interactable switch, and a colour tint on its target graphic for the
// normal, highlighted (pointer over while pressed elsewhere), pressed and disabled states.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

#include <functional>
#include <vector>

namespace engine {

// Listeners called in the order they were added; a listener may add or remove listeners while called.
class ClickEvent {
public:
    using Listener = std::function<void()>;
    using Id = unsigned;
    Id addListener(Listener listener);
    void removeListener(Id id);
    void removeAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }
    void invoke();

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    Id m_nextId = 1;
};

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
public:
    ClickEvent& onClick() { return m_onClick; }
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    // Interactable, and no canvas group above forbids it.
    bool isInteractable() const;
    // The graphic tinted; the graphic on the button's own object unless set.
    Graphic* targetGraphic() const;
    // The previous target loses its tint; the new one takes the current state's.
    void setTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return m_colors; }
    void setColors(const ColorBlock& c) { m_colors = c; }

    void onPointerDown(const PointerEventData& event) override;
    void onPointerUp(const PointerEventData& event) override;
    void onPointerClick(const PointerEventData& event) override;
    void onPointerEnter(const PointerEventData& event) override;
    void onPointerExit(const PointerEventData& event) override;
    void onEnable() override;
    void onDisable() override;

private:
    void applyTint();

    ClickEvent m_onClick;
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_inside = false;
    Handle<Graphic> m_target;
    ColorBlock m_colors;
};

} // namespace engine
