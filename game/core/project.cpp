// Reading the settings asset.

#include "game/core/project.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/resources.h"
#include "game/core/json_fields.h"

namespace game {

Project Project::Instance(engine::Scene& scene) {
    Project project;
    auto* resources = scene.service<engine::Resources>();
    std::optional<std::string> text =
        resources ? resources->text("Project", engine::ResourceKind::Json) : std::optional<std::string>();
    std::optional<json::Json> root = text ? json::Parse(*text, "Project") : std::nullopt;
    if (!root || !root->is_object()) {
        engine::log::error("Project: the settings asset \"Project\" is missing or unreadable");
        return project;
    }
    json::FieldReader top(*root, "Project");
    if (const json::Json* setting = top.Object("Setting")) {
        json::FieldReader r(*setting, "Project.Setting");
        game::Setting& s = project.Setting;
        r.String("GameName", s.GameName);
        r.String("PackageName", s.PackageName);
        r.String("InstallTrackingAppToken", s.InstallTrackingAppToken);
        r.String("BannerUnitId", s.BannerUnitId);
        r.String("BigBannerUnitId", s.BigBannerUnitId);
        r.String("InterstitialUnitId", s.InterstitialUnitId);
        r.String("RewardedVideoUnitId", s.RewardedVideoUnitId);
        r.String("AnalyticsGameKey", s.AnalyticsGameKey);
        r.String("AnalyticsSecretKey", s.AnalyticsSecretKey);
        r.String("DeepLinkKey", s.DeepLinkKey);
        r.String("AppEventsAppId", s.AppEventsAppId);
    }
    if (const json::Json* features = top.Object("Features")) {
        json::FieldReader r(*features, "Project.Features");
        r.Bool("LotteryWheel", project.Features.LotteryWheel);
        r.Bool("TopEndingPhoto", project.Features.TopEndingPhoto);
        r.Bool("VideoOffer", project.Features.VideoOffer);
        r.Bool("ShowPropertyChange", project.Features.ShowPropertyChange);
    }
    top.String("AdNetwork", project.AdNetwork);
    if (const json::Json* keys = top.Object("NetworkKeys")) {
        for (const auto& [network, key] : keys->items()) {
            std::string value;
            if (json::ReadString(key, value)) project.NetworkKeys[network] = value;
        }
    }
    return project;
}

} // namespace game
