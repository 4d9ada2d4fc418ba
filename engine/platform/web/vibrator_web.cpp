// The vibrator in a browser: a log line per request, and the Vibration API (`navigator.vibrate`) where the
// browser has one (phones' browsers mostly; desktop browsers and node have none). No gamepad rumble.

#include "engine/core/log.h"
#include "engine/platform/vibrator_device.h"

#include <emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, frogVibrate, (int milliseconds), {
    if (typeof navigator !== "object" || !navigator || typeof navigator.vibrate !== "function") return 0;
    return navigator.vibrate(milliseconds) ? 1 : 0;
});
// clang-format on

class WebVibrator final : public VibratorDevice {
public:
    bool vibrate(long milliseconds, std::string&) override {
        bool vibrated = milliseconds > 0 && frogVibrate(int(milliseconds)) != 0;
        log::tracef("Vibrator: vibrate ", milliseconds, " ms", vibrated ? " (browser)" : "");
        return true;
    }
};

} // namespace

std::unique_ptr<VibratorDevice> openPlatformVibrator() {
    return std::make_unique<WebVibrator>();
}

} // namespace engine
