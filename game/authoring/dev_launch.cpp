// Carrying out the developer requests of the command line.

#include "game/authoring/dev_launch.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_extensions.h"
#include "engine/core/scene.h"
#include "game/authoring/test_level_mono.h"
#include "game/core/dev_screens.h"
#include "game/flow/game_main.h"

namespace game {

// Waits, update by update, until the scene has a GameMain, then carries the whole request out
// once; m_done is set even when a step failed, so nothing is tried again.
void DevLaunch::update() {
    if (m_done || !GameMain::Existing(scene())) return;
    carryOut();
    m_done = true;
}

void DevLaunch::carryOut() {
    if (Request.Empty()) return;
    auto* tool = &engine::getOrAddComponent<TestLevelMono>(object());
    if (Request.resetData && !tool->RemoveGameData()) m_failed = true;
    if (Request.level || Request.money) {
        // Both fields are filled from the saved record first, so a request that gives only a level
        // still loads with the saved diamonds, and the other way round.
        tool->ReadSavedData();
        if (Request.level) tool->levelID = *Request.level;
        if (Request.money) tool->money = *Request.money;
        if (!tool->LoadLevel()) m_failed = true;
    }
    if (Request.openScreen.empty()) return;
    if (auto* screens = scene().service<DevScreens>()) {
        if (!screens->open(scene(), Request.openScreen)) m_failed = true;
    } else {
        engine::log::errorf("DevLaunch: no screens can be opened here, so not \"", Request.openScreen, "\"");
        m_failed = true;
    }
}

} // namespace game
