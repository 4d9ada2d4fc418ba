// The garment pickup: bobbing, the pickup gap, the shrink and the runner's new clothes.

#include "game/parts/part_wear.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/audio/sound_extension.h"
#include "game/audio/vibrator.h"
#include "game/player/player.h"

#include <charconv>

namespace game {

namespace {

// Two independent chains drive a garment: an endless bob started at Init, and a take started by
// contact. The take can be entered from the contact or from the retry timer, so it checks its own
// state each time. Garments share the pickup gap through the runner's UnitData, which holds the
// time of the last take.
constexpr float kBobHeight = 0.2f;
constexpr float kBobSeconds = 1.5f;
constexpr float kShrinkSeconds = 0.3f;

} // namespace

// Two fields are cut off, then the third must be a number in full: "a_b_12_x" gives 12, while
// "a_b" and "a_b_12x" give none.
std::optional<int> PartWear::ModelId(std::string_view resName) {
    for (int field = 0; field < 2; ++field) {
        std::size_t at = resName.find('_');
        if (at == std::string_view::npos) return std::nullopt;
        resName.remove_prefix(at + 1);
    }
    resName = resName.substr(0, resName.find('_'));
    int id = 0;
    auto [end, error] = std::from_chars(resName.data(), resName.data() + resName.size(), id);
    if (error != std::errc() || end != resName.data() + resName.size() || resName.empty())
        return std::nullopt;
    return id;
}

void PartWear::SetData(const PartConfigBase& config) {
    if (const auto* wear = dynamic_cast<const PartWearConfig*>(&config)) PartType = wear->PartType;
}

void PartWear::Init() {
    SetLayer(layerEnum);
    float y = transform().localPosition().y;
    MyPingPong(y, y + kBobHeight);
}

// Each finished leg starts the next with the ends swapped. The callback holds a bare `this`, so
// stop() must kill the tween before the garment goes.
void PartWear::MyPingPong(float from, float to) {
    engine::Tweens* service = tweens("the bob");
    if (!service) return;
    m_bob = service->moveLocalY(object(), to, kBobSeconds)
                .setEase(engine::Ease::Linear)
                .onComplete([this, from, to] { MyPingPong(to, from); });
}

void PartWear::TriggerEnter(engine::Collider& /*other*/) {
    m_touching = true;
    take();
}

void PartWear::TriggerExit(engine::Collider& /*other*/) {
    m_touching = false;
    m_retry.cancel();
}

void PartWear::take() {
    game::Player* player = Player();
    UnitData* data = player ? player->Data() : nullptr;
    if (!data || m_taken || !m_touching) return;
    auto now = static_cast<float>(scene().time().time());
    // With the last take at 10.0 and contact at 10.05, the wait is 0.15 s. The small extra in the
    // timer carries the retry past the gap despite float rounding.
    if (const float wait = data->PickupTimeGap + PickupGap - now; wait > 0) {
        // Too soon after the last garment: try again when the gap has passed.
        if (engine::Tweens* service = tweens("the pickup gap")) {
            m_retry.cancel();
            m_retry = service->after(
                wait + 1e-4f, [this] { take(); }, &object());
        }
        return;
    }
    // A bad name returns before the time is stamped, so it does not hold up the next garment.
    std::optional<int> id = ModelId(ResName);
    if (!id) {
        engine::log::errorf(object().name(), ": no model id in the name \"", ResName, "\"");
        return;
    }
    data->PickupTimeGap = now;
    // Set before the shrink, so another contact during it cannot dress the runner twice.
    m_taken = true;
    m_retry.cancel();
    player->AddDecorate(PartType, *id);
    Extension::Shake(scene(), Vibration::SHORT);
    SoundExtension::PlaySound(scene(), SoundName);
    if (engine::Tweens* service = tweens("the shrink")) {
        m_shrink = service->scale(object(), engine::Vec3(0), kShrinkSeconds).onComplete([this] { Hide(); });
    } else {
        Hide();
    }
}

void PartWear::stop() {
    m_bob.kill();
    m_shrink.kill();
    m_retry.cancel();
}

void PartWear::Destroy() {
    stop();
    PartBase::Destroy();
}

void PartWear::onDestroy() {
    stop();
}

} // namespace game
