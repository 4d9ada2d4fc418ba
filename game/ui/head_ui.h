#pragma once
// A head-up label: follows an object of the 3D scene on the canvas, trailing it smoothly, and can pop a
// signed number beside it (+3 in green, -3 in red) that rises and clears. It carries a canvas of its own so
// it draws by its own sorting order above the screens.
//
// The target is held weakly: when it is destroyed (a course part with its level) the label hides and
// forgets it. While the target is behind the main camera the label is not drawn.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/motion/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_interface.h"

#include <string>
#include <string_view>

namespace engine {
class CanvasGroup;
class Object;
} // namespace engine

namespace game {

class HeadUI : public engine::Component, public UIInterface {
public:
    static constexpr float FollowRate = 16; // the lerp factor per second of the trailing
    static constexpr float FlyStartX = 150; // where a popped number starts (anchored position)
    static constexpr float FlyEndY = 50;    // the local Y it rises to
    static constexpr float FlySeconds = 0.6f;

    // Places the label over `target` at once and follows it from then on.
    void FlowTarget(engine::Object* target);
    // The target's position plus the offset, projected by the main camera onto the canvas, as a position
    // in the label's parent (where the canvas draws it over the target); the label's position now when
    // there is no target or no main camera.
    engine::Vec3 GetPos();
    // The offset's Z, or 0 for a value that is not positive.
    void SetOffestZ(float z);
    void FlyNum(int value);
    // Pops a word the same way (a garment's slot), in `color`.
    void FlyText(std::string_view text, engine::Color color);
    void SetTxtContent(const std::string& str, engine::Color color);

    // UIInterface: Show activates if inactive, Hide deactivates if active, Close does nothing.
    void Show() override;
    void Hide() override;
    void Close() override {}

    void awake() override;
    void update() override;

    // For tools and tests.
    engine::Object* Target() const { return m_target.get(); }
    const engine::Vec3& Offest() const { return m_offest; }
    engine::Text* TipsText() const { return m_TipsText.get(); }
    engine::Text* BuffText() const { return m_buffTxt.get(); }
    engine::Text* MainText() const { return m_txt.get(); }
    engine::Image* FillImage() const { return m_img.get(); }
    // False while the target is behind the main camera.
    bool InView() const { return m_inView; }

private:
    void setInView(bool inView);

    engine::Handle<engine::Text> m_txt;
    engine::Handle<engine::Object> m_target;
    engine::Vec3 m_offest{0, 0.6f, 0};
    engine::Handle<engine::Text> m_buffTxt;
    engine::Vec3 m_pos{0, 0, 0};
    engine::Handle<engine::Text> m_TipsText;
    engine::Handle<engine::Image> m_img;
    engine::Tween m_tweener;

    bool m_following = false; // a target was given (it may have been destroyed since)
    bool m_inView = true;
    bool m_reportedNoCamera = false;
    engine::Handle<engine::CanvasGroup> m_group;
};

} // namespace game
