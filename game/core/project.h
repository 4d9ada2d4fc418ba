#pragma once
// The settings asset "Project": the game's name (which forms the save key), the identifiers of the
// analytics, attribution and ad services, and the switches of the features the normal game leaves out.
// Read once from the resources (the overlay folder first) and kept while they stay the same folders: a
// lottery marker asks on every contact.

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

// Features built but not part of the normal game; all off unless the asset switches them on.
struct Features {
    // A lottery marker on the course opens the lottery wheel; its prize joins the run's diamonds.
    bool LotteryWheel = false;
    // The top ending (multiplier 11) takes a photo of the kiss.
    bool TopEndingPhoto = false;
    // The HUD offers diamonds for a rewarded video between runs.
    bool VideoOffer = false;
    // A head-up label pops the signed change over the frog whenever its transformation level changes.
    bool ShowPropertyChange = false;
};

struct Project {
    game::Setting Setting;
    game::Features Features;
    // What stands behind the ad gates: "instant" (success at once), "test", "nofill", "slow" or "off"
    // (game/ads/test_ad_network.h); the command line's --ads wins over it.
    std::string AdNetwork = "instant";
    // Keys of the ad networks behind the ad mediation, by network name.
    std::map<std::string, std::string> NetworkKeys;

    // The asset as read from the scene's resources; empty settings with an error line when it is missing
    // or unreadable (then read again at the next call).
    static const Project& Instance(engine::Scene& scene);
    // Reads the asset again at the next call: for a file changed under a running game (tests do).
    static void Forget();
};

} // namespace game
