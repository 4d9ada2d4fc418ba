// The screens that designers and testers open by name: each feature that nothing in the normal game
// reaches adds its opener here. The lottery wheel and the photo open through the flow controller's
// messages, as the game opens them when their features are on, so the prize and the hiding are real.

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/builder/game_level_mgr.h"
#include "game/core/dev_screens.h"
#include "game/flow/game_main.h"
#include "game/play/play_components.h"
#include "game/player/player.h"
#include "game/screens/game_pause.h"
#include "game/screens/look_video_ui.h"
#include "game/screens/lottery_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/pause_ui.h"
#include "game/screens/photo_frame_ui.h"
#include "game/screens/property_change_label.h"
#include "game/ui/head_ui.h"
#include "game/ui/ui_root.h"

#include <string>

namespace game {
namespace {

MainUI* hud(engine::Scene& scene, const char* screen) {
    MainUI* main = UIRoot::Instance(scene).FindUI<MainUI>();
    if (!main) engine::log::errorf("no HUD to open the ", screen, " in");
    return main;
}

bool sendToFlow(engine::Scene& scene, EventMsgID id, const char* screen) {
    GameMain* main = GameMain::Existing(scene);
    if (!main) {
        engine::log::errorf("no game flow controller to open the ", screen);
        return false;
    }
    main->SendMessage(id);
    return true;
}

// The head-up label over the frog: its transformation level as the status line and a +1 popping beside it.
bool openHeadLabel(engine::Scene& scene) {
    GameLevelMgr* levels = GameLevelMgr::Existing(scene);
    Player* runner = levels ? levels->Own.get() : nullptr;
    UIRoot* root = UIRoot::Existing(scene);
    if (!runner || !root) {
        engine::log::error("label: there is no runner or no UI root to put a head label on");
        return false;
    }
    HeadUI* label = root->FindUI<HeadUI>();
    if (!label) label = root->LoadUI<HeadUI>(PropertyChangeLabel::kHeadUIPath);
    if (!label) {
        engine::log::errorf("label: no head label template \"", PropertyChangeLabel::kHeadUIPath, "\"");
        return false;
    }
    label->Show();
    label->FlowTarget(&runner->object());
    int level = runner->Data() ? runner->Data()->Property : 0;
    label->SetTxtContent("Lv " + std::to_string(level),
                         {0.1f, 0.14f, 0.3f, 1}); // dark ink reads on frog and road
    label->FlyNum(1);
    return true;
}

} // namespace

void registerDevScreens(DevScreens& screens) {
    screens.add("label", openHeadLabel);
    screens.add("lottery", [](engine::Scene& scene) {
        MainUI* main = hud(scene, "lottery wheel");
        if (!main || !sendToFlow(scene, EventMsgID::Lottery, "lottery wheel")) return false;
        return main->lotteryUI && main->lotteryUI->Swinging();
    });
    screens.add("photo", [](engine::Scene& scene) {
        if (!sendToFlow(scene, EventMsgID::TakePhoto, "photo frame")) return false;
        PhotoFrameUI* photo = UIRoot::Instance(scene).FindUI<PhotoFrameUI>();
        return photo && photo->object().activeSelf();
    });
    screens.add("offer", [](engine::Scene& scene) {
        MainUI* main = hud(scene, "video offer");
        if (!main || !main->lookVideoUI) return false;
        main->lookVideoUI->Show();
        return main->lookVideoUI->object().activeSelf();
    });
    // The pause panel as a run shows it, to look at (nothing is paused: between runs nothing runs).
    screens.add("pause", [](engine::Scene& scene) {
        MainUI* main = hud(scene, "pause panel");
        GamePause* pause = main ? main->object().getComponent<GamePause>() : nullptr;
        PauseUI* panel = pause ? pause->Panel(true) : nullptr;
        if (!panel) return false;
        panel->ShowPanel();
        return panel->PanelShown();
    });
}

} // namespace game
