#pragma once
// Pausing a run. The back key (Escape, a phone's back button), the window losing the player's attention
// (focus lost, minimised, the app sent to the background) and the HUD's settings panel opened mid-run
// stop the game: game time stands still, every sound holds, the runner takes no step. The first three
// show the pause panel (resume, the switches, quit); the settings panel is its own cover. A resume shows a
// short count-in in real time, then the run goes on where it stopped.
//
// Only a run in progress pauses (the runner running or walking the finish): between runs and during the
// ending there is nothing to lose. The headless screen always has the player's attention and no keys, so
// a headless session never pauses by itself.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class PauseUI;
class Player;
class SettingUI;

class GamePause : public engine::Component {
public:
    static constexpr const char* kPauseUIPath = "UI/PauseUI";
    static constexpr int CountInFrom = 3;             // "3", "2", "1"
    static constexpr double CountInStepSeconds = 0.5; // real seconds each number shows

    enum class State { Running, Paused, CountingIn };

    // The settings panel whose opening mid-run pauses (the HUD's).
    void Watch(SettingUI* settings);

    void update() override;
    void onDestroy() override;

    // Pauses the run in progress, with the panel or without it (under another cover); false when no run
    // is in progress or it is paused already.
    bool Pause(bool withPanel);
    // Starts the count-in; the run goes on when it ends.
    void Resume();
    // Leaves the run: the same level again from its start screen.
    void Quit();

    State state() const { return m_state; }
    bool Paused() const { return m_state != State::Running; }
    PauseUI* Panel() const { return m_panel.get(); }
    // The panel, loaded first when `load` asks for it and it is not yet.
    PauseUI* Panel(bool load) { return load ? panel() : m_panel.get(); }

private:
    // The runner while a run is in progress; none otherwise.
    Player* runningPlayer() const;
    // Stops or restarts game time, the sounds and the runner.
    void freeze(bool frozen);
    PauseUI* panel();

    engine::Handle<SettingUI> m_settings;
    engine::Handle<PauseUI> m_panel;
    engine::Handle<Player> m_player; // the runner frozen, so a resume thaws the same one
    State m_state = State::Running;
    bool m_bySettings = false;       // paused by the settings panel, not by the panel of its own
    bool m_settingsWereOpen = false; // in the last frame: an opening mid-run pauses, one before does not
    double m_countInLeft = 0;        // real seconds of the count-in still to go
};

} // namespace game
