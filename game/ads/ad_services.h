#pragma once
// What the ad play managers need around them besides the scene's timers: the loading overlay shown
// while an ad is awaited, and the ad inventory behind the gates. Each is an interface so the UI root
// and the ad network (or a test) can stand behind it.

#include <functional>

namespace game {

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
