#pragma once
// The settings asset "Project": the game's name (which forms the save key), the identifiers of the
// analytics, attribution and ad services, and switches for designers. Read from the packaged resources on
// every use, never cached, so an overlay folder can change it.

#include <map>
#include <string>

namespace engine {
class Scene;
}

namespace game {

struct Setting {
    std::string GameName;
    std::string PackageName;
    std::string InstallTrackingAppToken;
    std::string BannerUnitId;
    std::string BigBannerUnitId;
    std::string InterstitialUnitId;
    std::string RewardedVideoUnitId;
    std::string AnalyticsGameKey;
    std::string AnalyticsSecretKey;
    std::string DeepLinkKey;
    std::string AppEventsAppId;
};

struct Project {
    game::Setting Setting;
    // Keys of the ad networks behind the ad mediation, by network name.
    std::map<std::string, std::string> NetworkKeys;
    // On: a head-up label pops the signed change over the frog whenever its transformation level
    // changes during a run. Off (the default) the game plays without it.
    bool ShowPropertyChange = false;

    // The asset as it is now; empty settings with an error line when it is missing or unreadable.
    static Project Instance(engine::Scene& scene);
};

} // namespace game
