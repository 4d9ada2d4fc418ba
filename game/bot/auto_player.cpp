// The autoplay bot's decisions: which screen is in front, what to press there, and how to steer a run.

#include "game/bot/auto_player.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/core/user.h"
#include "game/player/player.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The finger steers from the lower part of the screen, clear of the HUD's buttons.
constexpr float kGripHeight = 0.18f;
constexpr float kEdgeMargin = 24;     // pixels; a finger nearer the edge lets go and grips again
constexpr float kCarefulDistance = 4; // world units ahead
constexpr double kStartWait = 0.8;    // a start press that started nothing is let go after this long
// The bot's own generator is seeded from the game's seed, but never yields the game's sequence.
constexpr std::uint32_t kSeedMix = 0x9E3779B9u;

} // namespace

AutoPlayer::AutoPlayer(engine::Scene& scene, std::uint32_t seed, BotTuning tuning)
    : m_scene(scene), m_tuning(tuning), m_random(seed ^ kSeedMix), m_screens(scene), m_course(scene) {
    m_seen.reserve(256); // more than the largest level's parts: a look in a run never grows it
}

void AutoPlayer::emit(double now, const engine::Pointer&, std::vector<engine::PointerEvent>& out) {
    if (m_finger.Step(now, out)) return; // a tap still holds the finger
    Screen front = m_screens.Front();
    if (front != m_front) {
        m_front = front;
        enter(front, now);
    }
    act(now, out);
}

void AutoPlayer::newLevel(int serial) {
    m_levelSerial = serial;
    m_sight = between(m_tuning.sightMin, m_tuning.sightMax);
    m_noticeAt.assign(static_cast<std::size_t>(m_course.PartCount()), m_sight);
    for (float& distance : m_noticeAt)
        if (chance(m_tuning.lateChance)) distance = between(m_tuning.lateMin, m_tuning.lateMax);
    m_wantShop = chance(m_tuning.shopChance);
    m_wantSettings = chance(m_tuning.settingsChance);
}

void AutoPlayer::enter(Screen screen, double now) {
    m_actAt = now + reaction();
    m_inView.reset();
    m_pressedStartAt = -1;
    switch (screen) {
    case Screen::Victory:
        m_wantBonus = chance(m_tuning.bonusChance);
        break;
    case Screen::Fail:
        m_wantSkip = chance(m_tuning.skipChance);
        break;
    case Screen::Unlock:
        m_wantUnlockWatch = chance(m_tuning.unlockWatchChance);
        break;
    case Screen::Shop:
        m_wantShop = false;
        planShop();
        break;
    case Screen::Settings:
        m_wantSettings = false;
        planSettings();
        break;
    case Screen::Running:
        m_nextLook = now;
        if (Player* runner = m_course.Runner()) m_target = runner->transform().position().x;
        break;
    default:
        break;
    }
}

void AutoPlayer::act(double now, std::vector<engine::PointerEvent>& out) {
    if (m_front == Screen::Running) return steer(now, out);
    if (m_front == Screen::Waiting) return startRun(now, out);
    // Off the course the finger has no business being down.
    if (m_finger.Down()) {
        m_finger.Lift(out);
        return;
    }
    switch (m_front) {
    case Screen::Ad:
        pressWhenSeen(m_screens.AdClose(), now, out);
        break;
    case Screen::NoNet:
        pressWhenSeen(m_screens.NoNetRetry(), now, out);
        break;
    case Screen::Paused: // the window lost its focus: carry on
        pressWhenSeen(m_screens.PauseResume(), now, out);
        break;
    case Screen::Unlock:
        pressWhenSeen(m_wantUnlockWatch ? m_screens.UnlockLook() : m_screens.UnlockCancel(), now, out);
        break;
    case Screen::Victory:
        // The bonus button shows at once; going on without it waits for the cancel button's delay.
        if (!(m_wantBonus && pressWhenSeen(m_screens.VictoryBonus(), now, out)))
            pressWhenSeen(m_screens.VictoryCancel(), now, out);
        break;
    case Screen::Fail:
        if (!(m_wantSkip && pressWhenSeen(m_screens.FailSkip(), now, out)))
            pressWhenSeen(m_screens.FailRetry(), now, out);
        break;
    case Screen::Shop:
    case Screen::Settings:
        followPlan(now, out);
        break;
    default: // loading, nothing to press: wait
        break;
    }
}

bool AutoPlayer::pressWhenSeen(engine::Button* button, double now, std::vector<engine::PointerEvent>& out) {
    std::optional<engine::Rect> rect = ScreenView::Pressable(button);
    if (!rect) {
        if (m_inView == button) m_inView.reset();
        return false;
    }
    if (m_inView != button) {
        m_inView = button;
        m_actAt = std::max(m_actAt, now + reaction());
    }
    if (now + 1e-9 < m_actAt) return true;
    // Somewhere on the button, not always its middle.
    engine::Vec2 at{rect->x + rect->width * between(0.25f, 0.75f),
                    rect->y + rect->height * between(0.25f, 0.75f)};
    m_finger.Tap(at, now + between(m_tuning.holdMin, m_tuning.holdMax), out);
    m_actAt = now + reaction();
    m_inView.reset();
    return true;
}

void AutoPlayer::planShop() {
    m_planSize = m_planNext = 0;
    auto add = [&](Action a) {
        if (m_planSize < static_cast<int>(m_plan.size()) - 1)
            m_plan[static_cast<std::size_t>(m_planSize++)] = a;
    };
    const GameData* data = User::Existing(m_scene) ? &User::Existing(m_scene)->Data() : nullptr;
    const bool ownsSecond = data && std::find(data->SkinUnLockLst.begin(), data->SkinUnLockLst.end(), 1) !=
                                        data->SkinUnLockLst.end();
    if (data && !ownsSecond && data->money >= 6000) {
        add(Action::Entry1);
        add(Action::ShopBuy);
    } else {
        if (chance(0.5f)) add(Action::ShopVideo);
        if (chance(0.5f)) add(chance(0.5f) ? Action::Entry1 : Action::Entry0);
        if (ownsSecond && chance(0.3f)) add(chance(0.5f) ? Action::Entry1 : Action::Entry0);
    }
    m_plan[static_cast<std::size_t>(m_planSize++)] = Action::ShopClose;
}

void AutoPlayer::planSettings() {
    m_planSize = m_planNext = 0;
    const int toggles = m_random.range(0, 3);
    for (int i = 0; i < toggles; ++i)
        m_plan[static_cast<std::size_t>(m_planSize++)] = chance(0.5f) ? Action::Sound : Action::Shake;
    m_plan[static_cast<std::size_t>(m_planSize++)] = Action::SettingsClose;
}

engine::Button* AutoPlayer::buttonFor(Action action) {
    switch (action) {
    case Action::Entry0:
        return m_screens.ShopEntry(0);
    case Action::Entry1:
        return m_screens.ShopEntry(1);
    case Action::ShopVideo:
        return m_screens.ShopVideo();
    case Action::ShopBuy:
        return m_screens.ShopBuy();
    case Action::ShopClose:
        return m_screens.ShopClose();
    case Action::Sound:
        return m_screens.SoundSwitch();
    case Action::Shake:
        return m_screens.ShakeSwitch();
    case Action::SettingsClose:
        return m_screens.SettingButton();
    }
    return nullptr;
}

void AutoPlayer::followPlan(double now, std::vector<engine::PointerEvent>& out) {
    // A press its button does not take (a greyed buy button) is skipped; the last one, the way out, is
    // pressed again for as long as the screen stays open.
    while (m_planNext < m_planSize - 1 && !ScreenView::Pressable(buttonFor(m_plan[m_planNext])))
        ++m_planNext;
    if (m_planSize == 0) return;
    const int step = std::min(m_planNext, m_planSize - 1);
    const bool tapped = m_finger.Down();
    pressWhenSeen(buttonFor(m_plan[static_cast<std::size_t>(step)]), now, out);
    if (!tapped && m_finger.Down() && m_planNext < m_planSize - 1) ++m_planNext;
}

void AutoPlayer::startRun(double now, std::vector<engine::PointerEvent>& out) {
    if (m_course.LevelSerial() != m_levelSerial || !m_course.Runner()) {
        if (!m_course.Runner()) return; // the level is still being built
        newLevel(m_course.LevelSerial());
    }
    if (m_finger.Down()) {
        // The press that should have started the run did not (too soon after the last start): let go.
        if (m_pressedStartAt >= 0 && now - m_pressedStartAt > kStartWait) {
            m_finger.Lift(out);
            m_pressedStartAt = -1;
            m_actAt = now + reaction();
        }
        return;
    }
    if (m_wantShop && pressWhenSeen(m_screens.SkinButton(), now, out)) return;
    if (m_wantSettings && pressWhenSeen(m_screens.SettingButton(), now, out)) return;
    if (now + 1e-9 < m_actAt) return;
    std::optional<engine::Rect> area = ScreenView::ScreenRect(m_screens.StartArea());
    if (!area) return;
    const engine::Vec2 size = m_screens.ScreenSize();
    engine::Vec2 at{size.x * between(0.35f, 0.65f), size.y * between(0.12f, 0.26f)};
    at = glm::clamp(at, area->min() + engine::Vec2(1), area->max() - engine::Vec2(1));
    m_finger.Press(at, out);
    m_pressedStartAt = now;
}

void AutoPlayer::steer(double now, std::vector<engine::PointerEvent>& out) {
    Player* runner = m_course.Runner();
    const engine::Camera* camera = engine::Camera::main(m_scene);
    if (!runner || !camera) return;
    if (m_course.LevelSerial() != m_levelSerial) newLevel(m_course.LevelSerial());
    const engine::Vec3 at = runner->transform().position();
    const UnitData& data = *runner->Data();

    if (now + 1e-9 >= m_nextLook) {
        m_nextLook = now + between(m_tuning.lookMin, m_tuning.lookMax);
        m_course.Look(1.0f, m_sight, m_seen);
        std::erase_if(m_seen, [&](const SeenPart& p) {
            const auto i = static_cast<std::size_t>(p.index);
            return i < m_noticeAt.size() && p.z - at.z > m_noticeAt[i];
        });
        RunnerView view;
        view.x = at.x;
        view.z = at.z;
        view.property = data.Property;
        for (const auto& [slot, id] : runner->Decorates())
            view.filled[static_cast<std::size_t>(slot) % 4] = true;
        float target = m_planner.Plan(view, m_seen, m_target, 2);
        // A person's aim: a little off, now and then well off.
        float error = (between(-1, 1) + between(-1, 1) + between(-1, 1)) * m_tuning.steerError;
        if (chance(m_tuning.slipChance)) error += between(-m_tuning.slipSize, m_tuning.slipSize);
        // Near a hazard it sees, it aims with care.
        if (!LanePlanner::Clear(view, m_seen, target + error, kCarefulDistance)) error = 0;
        m_target = std::clamp(target + error, -LanePlanner::MaxX, LanePlanner::MaxX);
    }

    // Pixels per world unit across the road at the runner's depth.
    const float pixels =
        camera->worldToScreenPoint(at + engine::Vec3(1, 0, 0)).x - camera->worldToScreenPoint(at).x;
    const engine::Vec2 size = m_screens.ScreenSize();
    // The wheel asks for a press anywhere: once it is noticed, the finger comes up, and the press below
    // that takes up the steering again stops it.
    if (m_screens.LotterySwinging()) {
        if (m_wheelNoticedAt < 0) m_wheelNoticedAt = now + reaction();
        if (m_finger.Down() && now + 1e-9 >= m_wheelNoticedAt) {
            m_finger.Lift(out);
            return;
        }
    } else {
        m_wheelNoticedAt = -1;
    }
    if (!m_finger.Down()) {
        m_finger.Press({size.x * 0.5f, size.y * kGripHeight}, out);
        return;
    }
    if (pixels < 1) return;
    const float frame = static_cast<float>(m_scene.time().unscaledDeltaTime());
    const float step = std::clamp(m_target - at.x, -m_tuning.dragSpeed * frame, m_tuning.dragSpeed * frame);
    engine::Vec2 finger = m_finger.Position();
    finger.x += step / PlayerDefine::SteerGain * pixels;
    if (finger.x < kEdgeMargin || finger.x > size.x - kEdgeMargin) {
        m_finger.Lift(out); // grips again in the middle next frame
        return;
    }
    m_finger.MoveTo(finger, out);
}

} // namespace game
