#pragma once
// A garment on the course: it bobs up and down until the runner takes it, then fills the runner's
// slot (PartType) with the model id read from its template name ("<a>_<b>_<id>"), shrinks away and hides.

#include "engine/motion/tweens.h"
#include "game/parts/part_base.h"

#include <optional>
#include <string_view>

namespace game {

class PartWear : public PartBase {
public:
    // Two garments taken within this many seconds of game time: only the first counts.
    static constexpr float PickupGap = 0.2f;
    static constexpr const char* SoundName = "clothes";

    PartEnum PartType = PartEnum::Hat;

    void Init() override;
    void SetData(const PartConfigBase& config) override;
    // A runner that touches it within the pickup gap of another garment takes it once the gap has passed,
    // if it is still touching it then: the trigger reports a contact only once.
    void TriggerEnter(engine::Collider& other) override;
    void TriggerExit(engine::Collider& other) override;
    void AddNeeds(PartNeeds& needs) const override { needs.Sounds.push_back(SoundName); }
    void Destroy() override;
    void onDestroy() override;

    // Tweens the local height to `to` over 1.5 s, then back: for as long as the garment exists.
    void MyPingPong(float from, float to);

    // The model id in a template name: its third '_'-separated field as a decimal integer.
    static std::optional<int> ModelId(std::string_view resName);

private:
    void stop();
    void take();

    engine::Tween m_bob;
    engine::Tween m_shrink;
    engine::Timer m_retry; // the take after the gap, while the runner still touches it
    bool m_touching = false;
    bool m_taken = false;
};

} // namespace game
