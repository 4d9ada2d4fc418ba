// The vibration service, the saved switch in front of it, and the desktop vibrator.

#include "game/audio/vibrator.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/core/user.h"

#ifndef __ANDROID__
#include "engine/platform/rumble.h"
#endif

#include <exception>

namespace game {

void Vibrator::awake() {
    MonoSingleton::awake();
    if (!IsRegistered()) return;
    scene().setService<VibrationPort>(this);
    m_device = OpenPlatformVibrator();
    m_requests.reserve(kRecordedRequests);
}

void Vibrator::onDestroy() {
    if (scene().service<VibrationPort>() == this) scene().setService<VibrationPort>(nullptr);
    MonoSingleton::onDestroy();
}

void Vibrator::Vibrate(long milliseconds) {
    if (m_requests.size() == kRecordedRequests) m_requests.erase(m_requests.begin());
    m_requests.push_back(milliseconds);
    if (!m_device || m_deviceFailed) return;
    std::string error;
    bool done = false;
    try {
        done = m_device->Vibrate(milliseconds, error);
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
    if (ShakeOn(vibrator.scene())) vibrator.Vibrate(vibration);
}

#ifndef __ANDROID__
namespace {

// A log line per request, and a rumble where a gamepad is plugged in.
class DesktopVibrator final : public VibratorDevice {
public:
    bool Vibrate(long milliseconds, std::string&) override {
        bool rumbled = milliseconds > 0 && m_rumble.play(static_cast<std::uint32_t>(milliseconds));
        engine::log::tracef("Vibrator: vibrate ", milliseconds, " ms", rumbled ? " (gamepad)" : "");
        return true;
    }

private:
    engine::Rumble m_rumble;
};

} // namespace

std::unique_ptr<VibratorDevice> OpenPlatformVibrator() {
    return std::make_unique<DesktopVibrator>();
}
#endif

} // namespace game
