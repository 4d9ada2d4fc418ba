#pragma once
// What the ad play managers need around them: a one-shot timer in game time for the time-out, the
// loading overlay shown while an ad is awaited, and the ad inventory behind the gates. Each is an
// interface so the engine's timer, the UI root and the ad network (or a test) can stand behind it.

#include <cstdint>
#include <functional>

namespace game {

// A cancellable call-back after a number of seconds of game time (slower under a time scale below 1).
class OneShotTimer {
public:
    using Id = std::uint64_t; // 0 is no timer
    virtual ~OneShotTimer() = default;
    virtual Id Schedule(float gameSeconds, std::function<void()> callback) = 0;
    // Cancelling a timer that has fired or was cancelled does nothing.
    virtual void Cancel(Id timer) = 0;
};

class LoadingOverlay {
public:
    virtual ~LoadingOverlay() = default;
    virtual void ShowLoadingUI() = 0;
    virtual void HideLoadingUI() = 0;
};

// One kind of full-screen ad from the ad network. It answers a request at once, later, or never; a
// request may be answered only once.
class AdSource {
public:
    virtual ~AdSource() = default;
    virtual void Request(std::function<void(bool shown)> answer) = 0;
};

} // namespace game
