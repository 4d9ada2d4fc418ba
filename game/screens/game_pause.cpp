// When a run pauses, and what stops while it is paused.

#include "game/screens/game_pause.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/platform/display.h"
#include "engine/platform/keyboard.h"
#include "game/builder/game_level_mgr.h"
#include "game/player/player.h"
#include "game/screens/pause_ui.h"
#include "game/screens/result_screen.h"
#include "game/screens/setting_ui.h"
#include "game/ui/ui_root.h"

#include <cmath>

namespace game {

// Any missing link, from the level manager to the run record, counts as no run in progress.
Player* GamePause::runningPlayer() const {
    GameLevelMgr* levels = GameLevelMgr::Existing(scene());
    Player* runner = levels ? levels->Own.get() : nullptr;
    const UnitData* record = runner ? runner->Data() : nullptr;
    if (!record) return nullptr;
    switch (record->State) {
    case PlayerState::Move:
    case PlayerState::MoveEnd_1:
    case PlayerState::MoveEnd_2:
        return runner;
    case PlayerState::None:
        break;
    }
    return nullptr;
}

void GamePause::Watch(SettingUI* settings) {
    m_settings = settings;
}

// Loads the panel on first need and wires its buttons once. After a failed load m_panel stays
// empty, so the next call tries again; callers handle null, and the game can pause without a
// panel.
PauseUI* GamePause::panel() {
    if (!m_panel) {
        UIRoot* root = UIRoot::Existing(scene());
        PauseUI* loaded = root ? root->LoadUI<PauseUI>(kPauseUIPath) : nullptr;
        if (!loaded) {
            engine::log::errorf("GamePause: no pause panel \"", kPauseUIPath, "\"");
            return nullptr;
        }
        engine::Handle<GamePause> self(this);
        loaded->OnResume([self] {
            if (self) self->Resume();
        });
        loaded->OnQuit([self] {
            if (self) self->Quit();
        });
        m_panel = loaded;
    }
    return m_panel.get();
}

void GamePause::freeze(bool frozen) {
    scene().time().setPaused(frozen);
    if (auto* audio = scene().service<engine::AudioSystem>()) audio->setPaused(frozen);
    // Freezing takes the current runner, thawing the one remembered, since by then the run may
    // have ended or another runner may have taken its place.
    Player* runner = frozen ? runningPlayer() : m_player.get();
    if (runner && runner->Data()) {
        runner->Data()->IsPause = frozen;
        // A drag held over the pause would leap on resume: the next press begins a new one.
        runner->EndDrag();
    }
    m_player = frozen ? runner : nullptr;
}

bool GamePause::Pause(bool withPanel) {
    if (m_state == State::Paused || !runningPlayer()) return false;
    // From a count-in the game is still frozen, so only the state and the panel change.
    if (m_state == State::Running) freeze(true);
    m_state = State::Paused;
    m_bySettings = !withPanel;
    if (PauseUI* shown = panel()) {
        if (withPanel)
            shown->ShowPanel();
        else
            shown->Hide();
    }
    engine::log::trace(withPanel ? "GamePause: paused" : "GamePause: paused under the settings panel");
    return true;
}

void GamePause::Resume() {
    if (m_state != State::Paused) return;
    // Nothing thaws yet: time, sounds and runner stay frozen through the count-in of 3 * 0.5 = 1.5
    // real seconds, and update releases them at its end.
    m_state = State::CountingIn;
    m_bySettings = false;
    m_countInLeft = CountInFrom * CountInStepSeconds;
    if (PauseUI* shown = panel()) shown->ShowCountIn(CountInFrom);
}

void GamePause::Quit() {
    if (m_state == State::Running) return;
    // Thawed before the level is entered again, so the next run does not begin with time and sound
    // stopped. This also serves a quit during the count-in.
    freeze(false);
    m_state = State::Running;
    if (PauseUI* shown = m_panel.get()) shown->Hide();
    engine::log::trace("GamePause: the run is left");
    SendEnterGame(scene(), false, "PauseUI");
}

void GamePause::update() {
    const auto* keys = scene().service<engine::Keyboard>();
    const auto* display = scene().service<engine::Display>();
    bool back = keys && keys->wentDown(engine::Key::Back);
    bool attended = !display || display->attended();
    bool settingsOpen = m_settings && m_settings->object().activeInHierarchy();

    // Checked before the switch, so that a pause or count-in never goes on for a runner other than
    // the frozen one. In the same frame the Running case may then start a new pause.
    if (m_state != State::Running && runningPlayer() != m_player.get()) {
        // The run ended under the pause (a level jump of the developer tools): nothing is left to hold.
        freeze(false);
        m_state = State::Running;
        if (PauseUI* shown = m_panel.get()) shown->Hide();
    }
    switch (m_state) {
    case State::Running:
        // An opening settings panel wins over the back key in the same frame, so the pause panel
        // does not appear beneath it.
        if (settingsOpen && !m_settingsWereOpen)
            Pause(false);
        else if (back || !attended)
            Pause(true);
        break;
    case State::Paused:
        // The pause ends the way it began: closing the settings ends theirs, the back key ends the
        // other. Regained attention alone does not resume.
        if (m_bySettings ? !settingsOpen : back) Resume();
        break;
    case State::CountingIn:
        // An interrupted count-in returns to the pause panel, even when the settings panel caused
        // the first pause; the next resume counts from 3 again.
        if (back || !attended) {
            Pause(true);
            break;
        }
        m_countInLeft -= scene().time().unscaledDeltaTime();
        // The small tolerance absorbs rounding in the repeated subtraction. With 1.2 seconds left,
        // 2.4 rounds up to 3; with 1.0 left the number is 2, and a hair above 1.0 still gives 2
        // and not 3.
        if (m_countInLeft > 1e-6) {
            if (PauseUI* shown = m_panel.get())
                shown->ShowCountIn(int(std::ceil(m_countInLeft / CountInStepSeconds - 1e-6)));
            break;
        }
        freeze(false);
        m_state = State::Running;
        if (PauseUI* shown = m_panel.get()) shown->Hide();
        break;
    }
    // Stored last, since the Running case compares this frame with the one before.
    m_settingsWereOpen = settingsOpen;
}

void GamePause::onDestroy() {
    // Time and audio belong to the scene, so they would stay paused after this component is gone.
    if (m_state != State::Running) freeze(false);
}

} // namespace game
