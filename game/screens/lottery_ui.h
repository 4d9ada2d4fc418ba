#pragma once
// The lottery wheel inside the HUD: an arrow swings between -35 and 35 degrees over four prize sectors;
// a press anywhere stops it, the label of the sector under the arrow pulses, and 1.2 s later the wheel
// hides and hands that sector's value to whoever opened it.
//
// Each opening starts the swing at 0 degrees (the arrow as drawn is the angle that decides), ignores a
// press made in the frame it opens (the press that opened it), and calls back at most once, after the
// wheel has hidden itself, so a callback may open the wheel again.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/motion/tweens.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

class LotteryUI : public engine::Component {
public:
    static constexpr int SectorCount = 4;
    // The swing turns back past these angles (degrees; positive is counter-clockwise).
    static constexpr float TurnAngle = 35.0f;
    static constexpr float PulseScale = 1.3f;
    static constexpr float PulseHalfSeconds = 0.1f;
    static constexpr int PulseCount = 5;
    static constexpr float CountDownSeconds = 1.2f;

    // The sector the arrow points at when stopped at `angle`: above 10 is 0, above -7 is 1, above -16.4
    // is 2, the rest is 3. The bounds are floats, as the angle is.
    static int SectorOf(float angle);

    // Finds the arrow and the four sector labels.
    void awake() override;
    void update() override;

    // Opens the wheel, swinging from 0 degrees; `pos` (a screen position) is not used. An opening while a
    // count-down runs stops it, so the earlier callback is never called.
    void OnShow(engine::Vec3 pos, std::function<void(int)> callFun);
    // Stops the arrow and starts the count-down; does nothing unless the arrow is swinging.
    void OnOver();
    // Closes a wheel nobody stopped before its level ended, without a prize, so it does not swing over
    // the next level; a wheel already counting down keeps its prize. Does nothing to a closed wheel.
    void Dismiss();

    // The value of each sector, by sector index (the template's "countArr").
    void SetCountArr(const std::vector<int>& values);
    const std::array<int, SectorCount>& CountArr() const { return m_countArr; }

    // For tools and tests.
    float Angle() const { return m_angle; }
    bool Swinging() const;

private:
    void findParts();
    void countDownEnds(int sector);
    void resetLabels();

    engine::Handle<engine::Object> m_Arrows;
    float m_angle = 0;
    engine::Vec3 m_vect{0, 0, 0};
    float m_speed = 90;
    bool m_forward = true;
    bool m_pause = true; // hidden or counting down: no swing, presses ignored
    std::function<void(int)> m_callFun;
    std::array<int, SectorCount> m_countArr{0, 0, 0, 0};
    std::array<engine::Handle<engine::Text>, SectorCount> m_textArr;
    bool m_haveTexts = false;
    engine::Sequence m_mySequence; // the pulse of the chosen label
    engine::Sequence m_countDown;  // the 1.2 s to the callback
    std::int64_t m_openedFrame = -1;
};

} // namespace game
