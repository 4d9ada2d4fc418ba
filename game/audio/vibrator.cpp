// The vibration service and the saved switch in front of it.

#include "game/audio/vibrator.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/core/user.h"

#include <exception>

namespace game {

// Records each vibration request, then passes it to the platform device if there is a usable one.
// Extension::Shake checks the saved switch first and then goes through the scene's port or a given
// Vibrator. The first failure, whether returned or thrown, turns the device off until SetDevice
// supplies another.
void Vibrator::awake() {
    MonoSingleton::awake();
    if (!IsRegistered()) return;
    scene().setService<VibrationPort>(this);
    m_device = engine::openPlatformVibrator();
    m_requests.reserve(kRecordedRequests);
}

void Vibrator::onDestroy() {
    if (scene().service<VibrationPort>() == this) scene().setService<VibrationPort>(nullptr);
    MonoSingleton::onDestroy();
}

void Vibrator::Vibrate(long milliseconds) {
    // At 64 entries the oldest is dropped first, so the vector stays within the capacity reserved
    // in awake.
    if (m_requests.size() == kRecordedRequests) m_requests.erase(m_requests.begin());
    m_requests.push_back(milliseconds);
    // Recording comes first, so Requests() also lists what no device carried out.
    if (!m_device || m_deviceFailed) return;
    std::string error;
    bool done = false;
    try {
        done = m_device->vibrate(milliseconds, error);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    if (done) return;
    m_deviceFailed = true;
    engine::log::errorf("Vibrator: the vibrator cannot be used (", error, "); no more vibrations");
}

void Vibrator::SetDevice(std::unique_ptr<VibratorDevice> device) {
    m_device = std::move(device);
    m_deviceFailed = false;
}

namespace {

bool ShakeOn(engine::Scene& scene) {
    User* user = User::Existing(scene);
    // User::Existing may give null, which counts as switched on.
    return !user || user->Data().OpenShake;
}

} // namespace

void Extension::Shake(engine::Scene& scene, Vibration vibration) {
    if (!ShakeOn(scene)) return;
    VibrationPort* port = scene.service<VibrationPort>();
    if (!port) port = &Vibrator::Instance(scene);
    port->Vibrate(static_cast<long>(vibration));
}

void Extension::Shake(Vibrator& vibrator, Vibration vibration) {
    // Goes straight to the given vibrator, whatever the scene's port is.
    if (ShakeOn(vibrator.scene())) vibrator.Vibrate(vibration);
}

} // namespace game
