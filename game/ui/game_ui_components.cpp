// Template names and fields of the game's UI components.

#include "game/ui/game_ui_components.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/ui/head_num_ui.h"
#include "game/ui/head_ui.h"
#include "game/ui/image_text.h"
#include "game/ui/no_net_warning_ui.h"
#include "game/ui/ui_root.h"
#include "game/ui/ui_rotate.h"
#include "game/ui/ui_sprite_animation.h"
#include "game/ui/ui_zoom.h"

namespace game {

std::vector<engine::SpritePtr> spritesAt(engine::Component& owner, const std::vector<std::string>& paths,
                                         const char* what) {
    std::vector<engine::SpritePtr> sprites;
    auto* ui = owner.scene().service<engine::UiSystem>();
    if (!ui) {
        engine::log::errorf(what, ": no UI system for its frames");
        return sprites;
    }
    // A path that yields no sprite leaves no gap, so later frames move up: with four paths and the
    // third missing, the fourth path's sprite ends at index 2. Code using these lists must not
    // assume that an index matches a position in the template's list.
    for (const std::string& path : paths)
        if (auto sprite = ui->sprite(path)) sprites.push_back(std::move(sprite));
    return sprites;
}

// The strings here are the names templates use, so they form a data format: renaming a C++ member
// is harmless, but changing its string, even to mend a spelling such as "Foward", breaks the
// templates that use it.
void registerGameUiComponents(engine::ComponentRegistry& registry) {
    registry.define<UIRoot>("UIRoot").field("UICamera", &UIRoot::UICamera).field("Splash", &UIRoot::Splash);
    // loadImages is a property with a setter rather than a plain field because the template holds
    // paths while the component holds sprites. The setter resolves them through the component's
    // scene, so the component must already belong to one when it runs.
    registry.define<LoadingUI>("LoadingUI")
        .property<std::vector<std::string>>("loadImages",
                                            [](LoadingUI& loading, const std::vector<std::string>& paths) {
                                                loading.loadImages = spritesAt(loading, paths, "LoadingUI");
                                            })
        .field("loadingImage", &LoadingUI::loadingImage);
    registry.define<NoNetWarningUI>("NoNetWarningUI")
        .field("RetryBtn", &NoNetWarningUI::RetryBtn)
        .field("Txt", &NoNetWarningUI::Txt);

    registry.define<HeadUI>("HeadUI");
    registry.define<HeadNumUI>("HeadNumUI");
    // The definition is kept in a variable so that textFields can add the shared text fields to
    // it, which spares a second list here.
    auto imageText = registry.define<ImageText>("ImageText");
    engine::textFields(imageText);

    registry.define<UIRotate>("UIRotate");
    registry.define<UIZoom>("UIZoom").field("Speed", &UIZoom::Speed).field("mixScale", &UIZoom::mixScale);
    // SpriteFrames is converted from paths in the same way as loadImages; the other entries bind
    // straight to members.
    registry.define<UISpriteAnimation>("UISpriteAnimation")
        .field("FPS", &UISpriteAnimation::FPS)
        .property<std::vector<std::string>>("SpriteFrames",
                                            [](UISpriteAnimation& a, const std::vector<std::string>& paths) {
                                                a.SpriteFrames = spritesAt(a, paths, "UISpriteAnimation");
                                            })
        .field("AutoPlay", &UISpriteAnimation::AutoPlay)
        .field("Loop", &UISpriteAnimation::Loop)
        .field("PlayOverHide", &UISpriteAnimation::PlayOverHide)
        .field("Foward", &UISpriteAnimation::Foward);
}

} // namespace game
