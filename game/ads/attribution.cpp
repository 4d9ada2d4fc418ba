// Attribution start-up lines.

#include "game/ads/attribution.h"

#include "engine/core/log.h"
#include "game/core/project.h"

namespace game {

// Start-up hooks that log what they begin with; DeepLinkHelper also hands itself an empty answer
// through OnInitFinished, and InstallTrackingHelper fills a missing token from the project
// settings.
void DeepLinkHelper::start() {
    engine::log::trace("DeepLinkHelper: tracking on, starting the deep-link service");
    OnInitFinished("", "{}", "{}");
}

void DeepLinkHelper::OnInitFinished(const std::string& error, const std::string& universalObject,
                                    const std::string& linkProperties) {
    // An empty text means success; otherwise only the error is logged and both JSON texts are
    // dropped.
    if (!error.empty()) {
        engine::log::errorf("DeepLinkHelper: ", error);
        return;
    }
    engine::log::tracef("DeepLinkHelper: initialisation complete. Universal Object: ", universalObject,
                        " Link Properties: ", linkProperties);
}

void InstallTrackingHelper::start() {
    if (AppToken.empty()) AppToken = Project::Instance(scene()).Setting.InstallTrackingAppToken;
    // A missing token is reported but does not stop the start.
    if (AppToken.empty()) engine::log::error("InstallTrackingHelper: no app token in the settings");
    engine::log::trace("InstallTrackingHelper: install tracking started (production, verbose log, "
                       "sending in background)");
}

void AppEventsHelper::awake() {
    MonoSingleton::awake();
    if (IsRegistered()) engine::log::trace("AppEventsHelper: app events initialised");
}

} // namespace game
