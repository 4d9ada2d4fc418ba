// Resource access for level content through the scene's services.

#include "game/assets/assets_helper.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"

namespace game {
namespace {

// Each loader asks serviceFor for the scene service it needs and hands the path on to it.
// Templates come from the TemplateLibrary, JSON text from Resources. When the service is absent,
// serviceFor logs the path and returns null, so a loader must test the pointer before using it.
template <class Service>
Service* serviceFor(engine::Scene& scene, std::string_view path) {
    auto* service = scene.service<Service>();
    if (!service) engine::log::errorf("AssetsHelper: no resources in this scene to load ", path);
    return service;
}

} // namespace

engine::Object* AssetsHelper::LoadPrefab(engine::Scene& scene, std::string_view path) {
    auto* templates = serviceFor<engine::TemplateLibrary>(scene, path);
    return templates ? templates->instantiate(path, scene) : nullptr;
}

std::shared_ptr<const engine::ObjectTemplate> AssetsHelper::LoadTemplate(engine::Scene& scene,
                                                                         std::string_view path) {
    auto* templates = serviceFor<engine::TemplateLibrary>(scene, path);
    return templates ? templates->load(path) : nullptr;
}

std::optional<std::string> AssetsHelper::LoadText(engine::Scene& scene, std::string_view path) {
    auto* resources = serviceFor<engine::Resources>(scene, path);
    // serviceFor has already logged the missing service, so the caller just gets an empty
    // optional.
    if (!resources) return std::nullopt;
    return resources->text(path, engine::ResourceKind::Json);
}

} // namespace game
