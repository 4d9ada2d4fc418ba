// Registration of every template component of the game.

#include "game/play/play_components.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/test_ad_network.h"
#include "game/audio/sound.h"
#include "game/audio/sound_mgr.h"
#include "game/builder/game_level_mgr.h"
#include "game/flow/game_components.h"
#include "game/parts/part_components.h"
#include "game/play/render_settings_defaults.h"
#include "game/player/player_components.h"
#include "game/screens/event_trigger_listener.h"
#include "game/screens/fail_ui.h"
#include "game/screens/look_video_ui.h"
#include "game/screens/lottery_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/pause_ui.h"
#include "game/screens/photo_frame_ui.h"
#include "game/screens/setting_ui.h"
#include "game/screens/shop_skin_ui.h"
#include "game/screens/sprite_array.h"
#include "game/screens/succeed_ui.h"
#include "game/screens/unlock_ui.h"
#include "game/ui/game_ui_components.h"

namespace game {

// Links the component names used in templates to C++ types. Three group registrations run first,
// then the level builder, sound and screen components are defined here. A component is defined by
// name alone, or with field(), which ties a template key to a member, or with property(), which
// passes the value through a function. The strings are what templates are matched by, so renaming
// a class or member in C++ must leave its string alone unless the templates change too.
void registerPlayComponents(engine::ComponentRegistry& registry) {
    registerGameComponents(registry);
    registerPartComponents(registry);
    registerPlayerComponents(registry);
    registry.define<GameLevelMgr>("GameLevelMgr");
    registry.define<SoundMgr>("SoundMgr");
    registry.define<Sound>("Sound");
    registry.define<EventTriggerListener>("EventTriggerListener");
    registry.define<MainUI>("MainUI");
    registry.define<SettingUI>("SettingUI");
    registry.define<PauseUI>("PauseUI");
    // A property, not a field, because the template value is a list of path strings while the
    // component needs the sprites found at them.
    registry.define<SpriteArray>("SpriteArray")
        .property<std::vector<std::string>>("SpriteArr",
                                            [](SpriteArray& array, const std::vector<std::string>& paths) {
                                                // The whole array is replaced, so setting the
                                                // property again does not append to the earlier
                                                // sprites.
                                                array.SpriteArr = spritesAt(array, paths, "SpriteArray");
                                            });
    // Each key is paired with its member by hand; a new member stays out of reach of templates
    // until it gets a line here.
    registry.define<ShopSkinUI>("ShopSkinUI")
        .field("Btn_1", &ShopSkinUI::Btn_1)
        .field("Btn_2", &ShopSkinUI::Btn_2)
        .field("CloseBtn", &ShopSkinUI::CloseBtn)
        .field("SourceItem", &ShopSkinUI::SourceItem)
        .field("GridRoot", &ShopSkinUI::GridRoot);
    registry.define<UnlockUI>("UnlockUI")
        .field("Image_1", &UnlockUI::Image_1)
        .field("RewardTxt", &UnlockUI::RewardTxt)
        .field("LookBtn", &UnlockUI::LookBtn)
        .field("CancelBtn", &UnlockUI::CancelBtn);
    registry.define<TestAdUI>("TestAdUI")
        .field("Ad", &TestAdUI::Ad)
        .field("Title", &TestAdUI::Title)
        .field("Countdown", &TestAdUI::Countdown)
        .field("CloseBtn", &TestAdUI::CloseBtn)
        .field("CloseTxt", &TestAdUI::CloseTxt);
    registry.define<TestBannerUI>("TestBannerUI")
        .field("Strip", &TestBannerUI::Strip)
        .field("Label", &TestBannerUI::Label);
    registry.define<SucceedUI>("SucceedUI");
    registry.define<FailUI>("FailUI");
    // The value goes through the setter instead of straight into a member, so whatever SetCountArr
    // does with it also applies to template data.
    registry.define<LotteryUI>("LotteryUI").property("countArr", &LotteryUI::SetCountArr);
    registry.define<LookVideoUI>("LookVideoUI");
    registry.define<PhotoFrameUI>("PhotoFrameUI")
        .field("BG", &PhotoFrameUI::BG)
        .field("Photo", &PhotoFrameUI::Photo)
        .field("RawImage", &PhotoFrameUI::RawImage);
    // awake() copies these into the renderer, so a field changed afterwards has no effect on the
    // picture until awake() runs again.
    registry.define<RenderSettingsDefaults>("RenderSettingsDefaults")
        .field("fogEnabled", &RenderSettingsDefaults::fogEnabled)
        .field("fogColor", &RenderSettingsDefaults::fogColor)
        .field("fogStart", &RenderSettingsDefaults::fogStart)
        .field("fogEnd", &RenderSettingsDefaults::fogEnd)
        .field("ambient", &RenderSettingsDefaults::ambient)
        .field("skyTint", &RenderSettingsDefaults::skyTint)
        .field("horizonColor", &RenderSettingsDefaults::horizonColor);
}

} // namespace game
