// The screens that designers and testers open by name: each feature that nothing in the normal game
// reaches adds its opener here.

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/core/dev_screens.h"
#include "game/level/builder/game_level_mgr.h"
#include "game/play/play_components.h"
#include "game/player/player.h"
#include "game/ui/head_ui.h"
#include "game/ui/screens/property_change_label.h"
#include "game/ui/ui_root.h"

#include <string>

namespace game {

namespace {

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
}

} // namespace game
