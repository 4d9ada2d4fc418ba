// The desktop's vibrator: a log line per request, and a rumble where a gamepad is plugged in.

#include "engine/platform/vibrator_device.h"

#ifndef __ANDROID__
#include "engine/core/log.h"
#include "engine/platform/rumble.h"

#include <cstdint>

namespace engine {
namespace {

class DesktopVibrator final : public VibratorDevice {
public:
    bool vibrate(long milliseconds, std::string&) override {
        bool rumbled = milliseconds > 0 && m_rumble.play(static_cast<std::uint32_t>(milliseconds));
        log::tracef("Vibrator: vibrate ", milliseconds, " ms", rumbled ? " (gamepad)" : "");
        return true;
    }

private:
    Rumble m_rumble;
};

} // namespace

std::unique_ptr<VibratorDevice> openPlatformVibrator() {
    return std::make_unique<DesktopVibrator>();
}

} // namespace engine
#endif
