#pragma once
// A number label placed in the 3D world next to an object: it stays at that spot of the world (it does not
// follow the object), drawn on the canvas where the spot shows and as large as a sign of 0.025 world units
// per canvas unit would look from the camera.
//
// The label leaves the screen it came from for the root canvas, so hiding that screen does not take it
// along; it belongs to the level of the object it was placed by, and is destroyed once that object is.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "game/ui/ui_interface.h"

namespace engine {
class CanvasGroup;
class Object;
} // namespace engine

namespace game {

class HeadNumUI : public engine::Component, public UIInterface {
public:
    static constexpr float WorldScale = 0.025f; // world units per canvas unit of the label

    void FlowTarget(engine::Object* target, const engine::Vec3& offest);
    void SetNum(int v);

    // UIInterface: Show activates if inactive, Hide deactivates if active, Close does nothing.
    void Show() override;
    void Hide() override;
    void Close() override {}

    void awake() override;
    void lateUpdate() override;

    // For tools and tests.
    engine::Object* Target() const { return m_target.get(); }
    engine::Text* Txt() const { return m_txt.get(); }
    const engine::Vec3& WorldPosition() const { return m_worldPos; }
    bool InView() const { return m_inView; }

private:
    // Puts the label where its world spot shows; hidden while the spot is behind the camera.
    void place();

    engine::Handle<engine::Text> m_txt;
    engine::Handle<engine::Object> m_target;
    engine::Vec3 m_worldPos{0, 0, 0};
    bool m_placed = false;
    bool m_inView = true;
    engine::Handle<engine::CanvasGroup> m_group;
};

} // namespace game
