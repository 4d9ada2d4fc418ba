#pragma once
// The device that vibrates the phone: Android's system vibrator on Android (sdl/vibrator_android.cpp),
// elsewhere a log line per request and a gamepad rumble where a pad is plugged in
// (sdl/vibrator_desktop.cpp); each back end folder gives one. A request does not wait
// for the vibration to end.

#include <memory>
#include <string>

namespace engine {

class VibratorDevice {
public:
    virtual ~VibratorDevice() = default;
    // False, with `error` saying why, when the device cannot vibrate at all.
    virtual bool vibrate(long milliseconds, std::string& error) = 0;
};

// This platform's vibrator.
std::unique_ptr<VibratorDevice> openPlatformVibrator();

} // namespace engine
