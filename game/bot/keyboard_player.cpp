// Keys turned into a person's presses and drags.

#include "game/bot/keyboard_player.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/platform/keyboard.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kSteerHeight = 0.2f; // of the screen's height: the lower part, where a press starts a run
constexpr double kTapHold = 0.08;    // seconds a key's tap holds the finger down
constexpr int kFocusOrder = 1000;    // the focus frame draws over every screen

engine::Vec2 centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace

// Builds the focus frame once and leaves it inactive; showFocus then places and shows it over
// whichever button has the focus.
KeyboardPlayer::KeyboardPlayer(engine::Scene& scene) : m_scene(scene), m_screens(scene) {
    // A canvas of its own without a scaler, so its units are the screen's pixels.
    engine::Object& root = scene.createObject("KeyboardFocus");
    root.addComponent<engine::RectTransform>();
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.setSortingOrder(kFocusOrder);
    engine::Object& frame = scene.createObject("Frame", &root);
    auto& rect = frame.addComponent<engine::RectTransform>();
    // With both anchors and the pivot at the lower left corner, the anchored position is that
    // corner in pixels and the size delta is the full size, which is what showFocus sets.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    auto& image = frame.addComponent<engine::Image>();
    if (auto* ui = scene.service<engine::UiSystem>()) image.setSprite(ui->sprite("UI/Sprites/panel"));
    image.setColor({1.0f, 0.85f, 0.2f, 0.45f});
    // The frame lies over the focused button, so it must not catch the press that Confirm sends to
    // that button.
    image.setRaycastTarget(false);
    frame.setActive(false);
    m_focusFrame = &frame;
}

KeyboardPlayer::~KeyboardPlayer() = default;

// Lists a screen's buttons in focus order, then drops those that cannot be pressed now. The order
// matters: emit focuses the first one left, so that is the button Confirm presses when the player
// has not moved the focus.
std::vector<engine::Button*> KeyboardPlayer::buttonsOf(Screen screen) {
    std::vector<engine::Button*> all;
    switch (screen) {
    case Screen::Waiting:
        all = {m_screens.SettingButton(), m_screens.SkinButton()};
        break;
    case Screen::Settings:
        all = {m_screens.SoundSwitch(), m_screens.ShakeSwitch(), m_screens.LanguageSwitch(),
               m_screens.SettingButton()};
        break;
    case Screen::Paused:
        all = {m_screens.PauseResume(), m_screens.PauseSoundSwitch(), m_screens.PauseShakeSwitch(),
               m_screens.PauseLanguageSwitch(), m_screens.PauseQuit()};
        break;
    // Cancel comes first, so Confirm takes the bonus only after the focus has been moved to it.
    case Screen::Victory:
        all = {m_screens.VictoryCancel(), m_screens.VictoryBonus()};
        break;
    case Screen::Fail:
        all = {m_screens.FailRetry(), m_screens.FailSkip()};
        break;
    case Screen::Unlock:
        all = {m_screens.UnlockCancel(), m_screens.UnlockLook()};
        break;
    case Screen::Shop:
        all = {m_screens.ShopClose(), m_screens.ShopBuy(), m_screens.ShopVideo()};
        break;
    // Other screens, a run among them, give an empty list, and with it no focus.
    default:
        break;
    }
    std::vector<engine::Button*> pressable;
    for (engine::Button* b : all)
        if (ScreenView::Pressable(b)) pressable.push_back(b);
    return pressable;
}

engine::Button* KeyboardPlayer::backButton(Screen screen) {
    switch (screen) {
    case Screen::Settings:
        return m_screens.SettingButton();
    case Screen::Shop:
        return m_screens.ShopClose();
    case Screen::Unlock:
        return m_screens.UnlockCancel();
    case Screen::Victory:
        return m_screens.VictoryCancel();
    default: // on the pause panel too: the game's pause itself resumes on the back key
        return nullptr;
    }
}

// Keeps one drag going over many frames: the first frame with a key held presses, later ones move
// the finger, and the frame that finds the keys released lifts it. It relies on emit having
// checked that there is a keyboard and having set m_front for this frame.
void KeyboardPlayer::steer(double now, float dt, const engine::Pointer& pointer,
                           std::vector<engine::PointerEvent>& out) {
    auto* keys = m_scene.service<engine::Keyboard>();
    int direction = (keys->held(engine::Key::Right) ? 1 : 0) - (keys->held(engine::Key::Left) ? 1 : 0);
    // Kept apart from the direction: with both keys held the direction is 0, yet the finger stays
    // down where it is instead of lifting.
    bool wanted = keys->held(engine::Key::Right) || keys->held(engine::Key::Left);
    bool canSteer = m_front == Screen::Running || m_front == Screen::Waiting;
    // Leaving the run or the waiting screen ends the drag even with the key still held, so the
    // finger does not stay down on the next screen.
    if (m_steering && (!wanted || !canSteer)) {
        m_finger.Lift(out);
        m_steering = false;
        return;
    }
    if (!wanted || !canSteer) return;
    engine::Vec2 screen = m_screens.ScreenSize();
    if (!m_steering) {
        if (pointer.held() || m_finger.Tapping()) return; // a person's press, or a tap, goes first
        // The drag starts in the middle, with equal room to either side, and this frame only
        // presses; movement begins with the next one.
        m_finger.Press({screen.x / 2, screen.y * kSteerHeight}, out);
        m_steering = true;
        return;
    }
    engine::Vec2 at = m_finger.Position();
    // Scaled by the frame's time, so the speed does not depend on the frame rate: at 60 frames a
    // second, 540 pixels a second makes 9 pixels a frame. The clamp keeps the finger on the
    // screen, its last column being width - 1.
    at.x = std::clamp(at.x + float(direction) * SteerSpeed * dt, 0.0f, screen.x - 1);
    m_finger.MoveTo(at, out);
    (void)now;
}

void KeyboardPlayer::emit(double realTime, const engine::Pointer& pointer,
                          std::vector<engine::PointerEvent>& out) {
    // m_lastTime starts at -1, so the first call has no earlier frame to measure from and takes 0.
    float dt = m_lastTime < 0 ? 0.0f : float(realTime - m_lastTime);
    m_lastTime = realTime;
    auto* keys = m_scene.service<engine::Keyboard>();
    if (!keys) return;
    // Keys that go down while a tap holds the finger are not acted on. At 60 frames a second a tap
    // of 0.08 seconds lasts about five frames.
    if (m_finger.Step(realTime, out)) { // a tap holds the finger this frame
        showFocus();
        return;
    }
    Screen front = m_screens.Front();
    std::vector<engine::Button*> buttons = buttonsOf(front);
    // A screen focuses its first button that shows (buttons may show one after another), the one
    // Confirm then presses, until the player moves the focus.
    if (front != m_front) m_focusMoved = false;
    auto focusedAt = std::find(buttons.begin(), buttons.end(), m_focused.get());
    // Until the player moves the focus it is set anew each frame, so it follows a first button
    // that shows late. A moved focus falls back to the first button only when its own is no longer
    // pressable.
    if (!m_focusMoved || focusedAt == buttons.end()) {
        // The waiting screen starts without a focus although it has buttons, so that Confirm
        // starts a run there rather than opening the settings.
        m_focused = buttons.empty() || front == Screen::Waiting ? nullptr : buttons.front();
        focusedAt = std::find(buttons.begin(), buttons.end(), m_focused.get());
    }
    // Set after the comparison above, which needs the previous screen, and before steer, which
    // reads the current one.
    m_front = front;
    if (!buttons.empty() && (keys->wentDown(engine::Key::Up) || keys->wentDown(engine::Key::Down))) {
        int n = int(buttons.size());
        // Without a focus the place is -1, so Down goes to the first button, (-1 + 1) % n = 0, and
        // Up to the last, n - 1. From the ends both wrap round.
        int at = focusedAt == buttons.end() ? -1 : int(focusedAt - buttons.begin());
        at = keys->wentDown(engine::Key::Down) ? (at + 1) % n : (at <= 0 ? n - 1 : at - 1);
        m_focused = buttons[std::size_t(at)];
        m_focusMoved = true;
    }
    // A held pointer counts as a person's only while this finger is up; otherwise the drag's own
    // press would block the steering.
    bool personPressing = pointer.held() && !m_finger.Down();
    if (!personPressing && !m_steering && keys->wentDown(engine::Key::Confirm)) {
        engine::Vec2 screen = m_screens.ScreenSize();
        // A focused button goes before the wheel, and the wheel before the start area, so one
        // Confirm makes one tap at most.
        if (auto rect = ScreenView::Pressable(m_focused.get()))
            m_finger.Tap(centre(*rect), realTime + kTapHold, out);
        else if (m_screens.LotterySwinging())
            m_finger.Tap({screen.x / 2, screen.y / 2}, realTime + kTapHold, out);
        else if (front == Screen::Waiting || front == Screen::NoNet)
            m_finger.Tap({screen.x / 2, screen.y * kSteerHeight}, realTime + kTapHold, out);
    } else if (!personPressing && !m_steering && keys->wentDown(engine::Key::Back)) {
        if (auto rect = ScreenView::Pressable(backButton(front)))
            m_finger.Tap(centre(*rect), realTime + kTapHold, out);
    } else if (!personPressing) {
        // Called without a steering key held as well, since this is where a finished drag is
        // lifted.
        steer(realTime, dt, pointer, out);
    }
    showFocus();
}

void KeyboardPlayer::showFocus() {
    engine::Object* frame = m_focusFrame.get();
    if (!frame) return;
    auto rect = ScreenView::Pressable(m_focused.get());
    // A button that can no longer be pressed loses its frame at once, though it may still be the
    // focused one.
    frame->setActive(rect.has_value());
    if (!rect) return;
    constexpr float kMargin = 6;
    auto* placed = frame->getComponent<engine::RectTransform>();
    // The frame stands out by the margin on every side: a button at x 100 and 200 wide gets a
    // frame at x 94, 212 wide.
    placed->setAnchoredPosition({rect->x - kMargin, rect->y - kMargin});
    placed->setSizeDelta({rect->width + 2 * kMargin, rect->height + 2 * kMargin});
}

} // namespace game
