#pragma once
// The settings panel inside the HUD: a sound switch and a vibration switch. A press flips the saved
// setting, saves it at once and swaps the switch's on/off picture; sound also mutes or unmutes the group
// "Sound". Vibration needs nothing more: every vibration request checks the saved switch when made.
// A language button shows the next of the game's languages, saved as the player's choice, and a label
// shows the game's version.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace game {

class SettingUI : public engine::Component {
public:
    // Finds both switches and attaches their listeners.
    void awake() override;
    // Shows the saved settings, so a setting saved as off reads "off" after a restart.
    void onEnable() override;

    void Show();
    void Hide();

    void ToggleSound();
    void ToggleShake();
    void NextLanguage();

private:
    void refresh();

    engine::Handle<engine::Object> m_sound;
    engine::Handle<engine::Object> m_shake;
    engine::Handle<engine::Object> m_language;
};

} // namespace game
