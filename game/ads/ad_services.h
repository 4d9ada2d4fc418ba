#pragma once
// The ad inventory behind the gates, an interface so the ad network (or a test) can stand behind it.

#include "game/ui/loading_overlay.h"

#include <functional>

namespace game {

// One kind of full-screen ad from the ad network. It answers a request at once, later, or never; a
// request may be answered only once.
class AdSource {
public:
    virtual ~AdSource() = default;
    virtual void Request(std::function<void(bool shown)> answer) = 0;
};

// Where the ad network draws its banners: small while a level waits to start, big on the result.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void ShowBanner(bool big) = 0;
    virtual void HideBanner() = 0;
};

} // namespace game
