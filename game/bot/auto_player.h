#pragma once
// The autoplay bot: plays the game as a person would, through the pointer only. It presses the start area
// and drags the runner towards diamonds, kisses and garments and away from hazards and snakes, presses
// the result screens' buttons once they show, and now and then opens the skin shop or the settings panel
// and closes them again. What it does depends only on what the scene shows and on its own random
// generator, so a recording of its pointer events replays the same session without it.
//
// It is no perfect player: it reacts after a moment, re-reads the course only every few frames, steers
// with a small error, and now and then notices a part late.

#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/platform/pointer_source.h"
#include "game/bot/course_view.h"
#include "game/bot/finger.h"
#include "game/bot/lane_planner.h"
#include "game/bot/screen_view.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Scene;
} // namespace engine

namespace game {

struct BotTuning {
    // Seconds from seeing a button to pressing it, and how long a tap holds.
    float reactionMin = 0.35f, reactionMax = 1.0f;
    float holdMin = 0.06f, holdMax = 0.14f;
    // Seconds between two looks at the course while running.
    float lookMin = 0.12f, lookMax = 0.3f;
    // How far ahead it looks, drawn for each run (world units).
    float sightMin = 11, sightMax = 18;
    // Steering error (world units, about one standard deviation), drawn at every look; now and then a
    // slip of up to `slipSize`.
    float steerError = 0.12f;
    float slipChance = 0.03f, slipSize = 0.7f;
    // The chance to notice a part of the course late, only this close (world units).
    float lateChance = 0.25f;
    float lateMin = 0.5f, lateMax = 3.5f;
    // Fastest sideways drag, in world units per second at the runner.
    float dragSpeed = 9;
    // Between runs and on the result screens.
    float shopChance = 0.12f, settingsChance = 0.08f;
    float bonusChance = 0.3f, skipChance = 0.15f, unlockWatchChance = 0.5f;
};

class AutoPlayer final : public engine::PointerSource {
public:
    AutoPlayer(engine::Scene& scene, std::uint32_t seed, BotTuning tuning = {});

    void emit(double realTime, const engine::Pointer& pointer,
              std::vector<engine::PointerEvent>& out) override;

    // For tests and tools.
    Screen Front() const { return m_front; }
    const BotTuning& Tuning() const { return m_tuning; }

private:
    // The presses of one visit to the shop or the settings panel, in order.
    enum class Action { Entry0, Entry1, ShopVideo, ShopBuy, ShopClose, Sound, Shake, SettingsClose };

    void enter(Screen screen, double now);
    void act(double now, std::vector<engine::PointerEvent>& out);
    void steer(double now, std::vector<engine::PointerEvent>& out);
    void startRun(double now, std::vector<engine::PointerEvent>& out);
    void followPlan(double now, std::vector<engine::PointerEvent>& out);
    void planShop();
    void planSettings();
    engine::Button* buttonFor(Action action);
    // Presses `button` once it has been in view for a reaction time; false while it is not pressable.
    bool pressWhenSeen(engine::Button* button, double now, std::vector<engine::PointerEvent>& out);
    void newLevel(int serial);
    float between(float lo, float hi) { return m_random.range(lo, hi); }
    bool chance(float p) { return m_random.value() < p; }
    float reaction() { return between(m_tuning.reactionMin, m_tuning.reactionMax); }

    engine::Scene& m_scene;
    BotTuning m_tuning;
    engine::Random m_random;
    ScreenView m_screens;
    CourseView m_course;
    LanePlanner m_planner;
    Finger m_finger;
    std::vector<SeenPart> m_seen;  // the last look at the course; its capacity is kept
    std::vector<float> m_noticeAt; // by part index, for the current level: seen from this close

    Screen m_front = Screen::None;
    double m_actAt = 0;                      // no press before this real time
    engine::Handle<engine::Button> m_inView; // the button waited for
    int m_levelSerial = 0;
    bool m_wantShop = false, m_wantSettings = false, m_wantBonus = false, m_wantSkip = false;
    bool m_wantUnlockWatch = false;
    std::array<Action, 4> m_plan{};
    int m_planSize = 0, m_planNext = 0;
    double m_pressedStartAt = -1;
    double m_wheelNoticedAt = -1; // when the bot acts on the swinging lottery wheel; -1: none seen
    // Running.
    double m_nextLook = 0;
    float m_target = 0;
    float m_sight = 14;
};

} // namespace game
