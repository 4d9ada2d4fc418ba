// Reading the settings asset.

#include "game/core/project.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/resources.h"
#include "game/core/json_fields.h"

namespace game {

namespace {

// Reports through `found` whether the asset's text parsed to an object. When it did not, the
// returned project holds only the defaults from the struct, for example AdNetwork "instant" and
// every feature off.
Project read(const engine::Resources* resources, bool& found) {
    Project project;
    found = false;
    std::optional<std::string> text =
        resources ? resources->text("Project", engine::ResourceKind::Json) : std::optional<std::string>();
    // The text is optional twice over: no resources service and no such asset both end as an empty
    // root, and so does a syntax error.
    std::optional<json::Json> root = text ? json::Parse(*text, "Project") : std::nullopt;
    if (!root || !root->is_object()) {
        engine::log::error("Project: the settings asset \"Project\" is missing or unreadable");
        return project;
    }
    // Set before the members are read, so one member of the wrong kind costs only that field: the
    // asset still counts as read and is not parsed again at the next call.
    found = true;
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
            // A key that is not usable text is skipped alone; the other networks keep theirs.
            if (json::ReadString(key, value)) project.NetworkKeys[network] = value;
        }
    }
    return project;
}

// The asset as read last, and from which folders.
struct ReadProject {
    const engine::Resources* resources = nullptr;
    std::string assets, overlay, generated;
    Project project;
    bool found = false;
    // The folders are compared as well as the pointer, so the same resources object pointed at
    // another folder counts as a different source. Null never matches, so a scene without
    // resources tries again at each call.
    bool from(const engine::Resources* r) const {
        return r && r == resources && r->assetsFolder() == assets && r->overlayFolder() == overlay &&
               r->generatedFolder() == generated;
    }
};

ReadProject& lastRead() {
    static ReadProject last;
    return last;
}

} // namespace

const Project& Project::Instance(engine::Scene& scene) {
    ReadProject& last = lastRead();
    auto* resources = scene.service<engine::Resources>();
    // A failed read leaves `found` false, so it is repeated, with its error line, at every call
    // until the asset can be read.
    if (!last.found || !last.from(resources)) {
        last.resources = resources;
        last.assets = resources ? resources->assetsFolder() : "";
        last.overlay = resources ? resources->overlayFolder() : "";
        last.generated = resources ? resources->generatedFolder() : "";
        last.project = read(resources, last.found);
    }
    // The reference is to the one static copy, which a later read overwrites in place; a caller
    // that needs a value to last must copy it.
    return last.project;
}

void Project::Forget() {
    // Clearing `found` is what forces the next read; until then, references handed out earlier
    // show the defaults.
    lastRead() = ReadProject{};
}

} // namespace game
