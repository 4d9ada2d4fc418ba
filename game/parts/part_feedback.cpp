// Sounds and vibrations through the ports the sound group and the vibration service register.

#include "game/parts/part_feedback.h"

#include "engine/core/scene.h"
#include "game/core/user.h"

namespace game {

void SoundExtension::PlaySound(engine::Scene& scene, std::string_view name) {
    if (auto* sound = scene.service<SoundPort>()) sound->PlaySound(std::string(name));
}

void Extension::Shake(engine::Scene& scene, Vibration vibration) {
    User* user = User::Existing(scene);
    if (user && !user->Data().OpenShake) return;
    if (auto* vibrator = scene.service<VibrationPort>()) vibrator->Vibrate(static_cast<long>(vibration));
}

} // namespace game
