#pragma once
// The pause panel ("UI/PauseUI"): over a dimmed game, a resume button, the sound and vibration switches
// (a SettingUI of its own) and a quit button; and the count-in ("3", "2", "1") shown alone before a run
// goes on. It only shows and reports presses: GamePause decides what pausing means.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/ui_interface.h"

#include <functional>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

class PauseUI final : public engine::Component, public UIInterface {
public:
    // Finds its children and wires its buttons.
    void awake() override;

    // Called when the buttons are pressed.
    void OnResume(std::function<void()> callback) { m_onResume = std::move(callback); }
    void OnQuit(std::function<void()> callback) { m_onQuit = std::move(callback); }

    // The panel with its buttons (the count-in hidden).
    void ShowPanel();
    // The count-in alone, showing `number`.
    void ShowCountIn(int number);

    // UIInterface: Show opens the panel, Hide closes everything.
    void Show() override { ShowPanel(); }
    void Hide() override;
    void Close() override {}

    // For the bot, tools and tests.
    bool PanelShown() const;
    bool CountInShown() const;
    engine::Object* ResumeButton() const { return m_resume.get(); }
    engine::Object* QuitButton() const { return m_quit.get(); }
    engine::Text* CountInText() const { return m_countText.get(); }

private:
    engine::Handle<engine::Object> m_panel;
    engine::Handle<engine::Object> m_countIn;
    engine::Handle<engine::Text> m_countText;
    engine::Handle<engine::Object> m_resume;
    engine::Handle<engine::Object> m_quit;
    std::function<void()> m_onResume;
    std::function<void()> m_onQuit;
    int m_shownNumber = 0;
};

} // namespace game
