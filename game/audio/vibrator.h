#pragma once
// Vibration: the Vibrator service passes each request, a duration in milliseconds, to the platform's
// vibrator (engine/platform: Android's system vibrator; on desktop a log line and a gamepad rumble) and
// records it.
// Game code asks through Extension::Shake, which honours the saved vibration switch. A platform vibrator
// that fails (no permission, no service) is reported once and treated as absent from then on: the
// caller never learns of it.

#include "engine/platform/vibrator_device.h"
#include "game/core/mono_singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

// Durations in milliseconds.
enum class Vibration : long { SHORT = 100, MEDIUM = 250, LONG = 500, VERY_LONG = 1000 };

// What Extension::Shake asks: the Vibrator, or a recorder in tests.
class VibrationPort {
public:
    virtual ~VibrationPort() = default;
    virtual void Vibrate(long milliseconds) = 0;
};

// The platform's side (engine/platform/vibrator_device.h).
using VibratorDevice = engine::VibratorDevice;

class Vibrator : public MonoSingleton<Vibrator>, public VibrationPort {
public:
    static constexpr std::size_t kRecordedRequests = 64;

    // The singleton creation step, registration as the scene's VibrationPort, the platform vibrator.
    void awake() override;
    void onDestroy() override;

    void Vibrate(long milliseconds) override;
    void Vibrate(Vibration vibration) { Vibrate(static_cast<long>(vibration)); }

    // Replaces the platform vibrator (none: vibrate nowhere); a new device is not known to fail.
    void SetDevice(std::unique_ptr<VibratorDevice> device);
    // The latest requests, oldest first (at most kRecordedRequests).
    const std::vector<long>& Requests() const { return m_requests; }
    // The device failed once and is treated as absent.
    bool DeviceFailed() const { return m_deviceFailed; }

private:
    std::unique_ptr<VibratorDevice> m_device;
    bool m_deviceFailed = false;
    std::vector<long> m_requests;
};

struct Extension {
    // Vibrates only while the saved vibration switch (OpenShake) is on; a scene without a saved record
    // counts as on. The scene's VibrationPort answers, or the Vibrator, made on first use.
    static void Shake(engine::Scene& scene, Vibration vibration);
    static void Shake(Vibrator& vibrator, Vibration vibration);
};

} // namespace game
