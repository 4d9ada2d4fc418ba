#pragma once
// The keyboard and the gamepad as a second finger: the window maps both onto the game's keys
// (engine/platform/keyboard.h), and this turns the keys into the presses and drags a person would make,
// so everything the game does with a finger works from the keys, and a recording replays it.
//   Left, Right   held: a finger down in the lower part of the screen, dragged that way (on the HUD
//                 waiting for a start, that press starts the run);
//   Up, Down      move the focus between the buttons of the screen in front, the pause panel's too
//                 (a frame shows it);
//   Confirm       presses the focused button; with no button to press, taps the start area (a run
//                 starts) or, while the lottery wheel swings, stops it;
//   Back          leaves the screen in front: closes the settings panel, the skin shop or the unlock
//                 popup, or declines the victory screen's offer (during a run and on the pause panel
//                 the game's own pause takes the key).
// The mouse and touch stay the primary pointer: while a person's press is down, the keys wait.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/platform/pointer_source.h"
#include "game/bot/finger.h"
#include "game/bot/screen_view.h"

#include <vector>

namespace engine {
class Button;
class Object;
class RectTransform;
class Scene;
} // namespace engine

namespace game {

class KeyboardPlayer final : public engine::PointerSource {
public:
    explicit KeyboardPlayer(engine::Scene& scene);
    ~KeyboardPlayer() override;

    void emit(double realTime, const engine::Pointer& pointer,
              std::vector<engine::PointerEvent>& out) override;

    // The focused button (none when no screen with buttons is in front). For tests.
    engine::Button* Focused() const { return m_focused.get(); }
    // Screen pixels a second the finger moves while a steering key is held.
    static constexpr float SteerSpeed = 540;

private:
    // The buttons of `screen` that can be pressed now, in focus order (the one Confirm presses first).
    std::vector<engine::Button*> buttonsOf(Screen screen);
    engine::Button* backButton(Screen screen);
    void steer(double now, float dt, const engine::Pointer& pointer, std::vector<engine::PointerEvent>& out);
    void showFocus();

    engine::Scene& m_scene;
    ScreenView m_screens;
    Finger m_finger;
    bool m_steering = false; // the finger is down for a drag
    double m_lastTime = -1;
    Screen m_front = Screen::None;
    engine::Handle<engine::Button> m_focused;
    bool m_focusMoved = false;                   // by the player, on the screen in front
    engine::Handle<engine::Object> m_focusFrame; // drawn over the focused button
};

} // namespace game
