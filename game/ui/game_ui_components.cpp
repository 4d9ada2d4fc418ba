// Template names and fields of the game's UI components.

#include "game/ui/game_ui_components.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/ui/ui_system.h"
#include "game/ui/no_net_warning_ui.h"
#include "game/ui/ui_root.h"

namespace game {

void registerGameUiComponents(engine::ComponentRegistry& registry) {
    registry.define<UIRoot>("UIRoot").field("UICamera", &UIRoot::UICamera).field("Splash", &UIRoot::Splash);
    registry.define<LoadingUI>("LoadingUI")
        .property<std::vector<std::string>>("loadImages",
                                            [](LoadingUI& loading, const std::vector<std::string>& paths) {
                                                auto* ui = loading.scene().service<engine::UiSystem>();
                                                if (!ui) {
                                                    engine::log::error(
                                                        "LoadingUI: no UI system for its frames");
                                                    return;
                                                }
                                                loading.loadImages.clear();
                                                for (const std::string& path : paths)
                                                    if (auto sprite = ui->sprite(path))
                                                        loading.loadImages.push_back(std::move(sprite));
                                            })
        .field("loadingImage", &LoadingUI::loadingImage);
    registry.define<NoNetWarningUI>("NoNetWarningUI");
}

} // namespace game
