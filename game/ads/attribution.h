#pragma once
// The attribution start-ups brought up at boot. On desktop no attribution service exists: each logs what
// it would start with, and the deep-link start-up answers its own callback as a service with no link would.

#include "game/core/mono_singleton.h"

#include <string>

namespace game {

class DeepLinkHelper : public MonoSingleton<DeepLinkHelper> {
public:
    void start() override;
    // The service's answer: an error text (empty when none) and the JSON of the link object and properties.
    void OnInitFinished(const std::string& error, const std::string& universalObject,
                        const std::string& linkProperties);
};

class InstallTrackingHelper : public MonoSingleton<InstallTrackingHelper> {
public:
    // From the settings asset at the first frame, unless set before.
    std::string AppToken;
    void start() override;
};

class AppEventsHelper : public MonoSingleton<AppEventsHelper> {
public:
    void awake() override;
};

} // namespace game
