// Fixed hazards and the moving snake.

#include "game/parts/part_hazards.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animator.h"
#include "engine/physics/collider.h"
#include "game/audio/sound_extension.h"
#include "game/audio/vibrator.h"
#include "game/core/user.h"
#include "game/player/player.h"
#include "game/player/runner_feedback.h"

#include <vector>

namespace game {

namespace {

// Runs two kinds of hazard. The fixed one reacts to a contact by changing the runner's property,
// playing a sound and shaking; ResName then picks a snake bite, a knock aside or nothing more. The
// moving one prepares its trigger and route in Init, sets off when TriggerFloor arrives, and stops
// and bites in TriggerEnter. Both bites use attack and swallow, and the running sequences are kept
// in members so that they can be killed with the part.
constexpr const char* kSnakeModel = "Frog_Snake_01";
constexpr const char* kBumpSound = "qingwa";
constexpr const char* kBumpSoundSkin1 = "xingxing"; // the second skin's
constexpr float kSwallowDelay = 0.5f;

void attack(engine::Object* snake) {
    if (auto* animator = snake ? snake->getComponent<engine::Animator>() : nullptr)
        animator->setTrigger("Attack");
    else
        engine::log::error("snake without \"Frog_Snake_01\" and its animator");
}

// Half a second after the bite the runner's model vanishes: the snake has swallowed it.
engine::Sequence swallow(engine::Tweens* tweens, engine::Object& owner, game::Player* player) {
    // Without tweens or a runner the result is an empty sequence, and the model simply stays
    // visible.
    if (!tweens || !player) return {};
    // A handle rather than the raw pointer, because the runner may be destroyed during the half
    // second before the callback checks it.
    engine::Handle<game::Player> runner(player);
    return tweens->sequence(&owner).appendInterval(kSwallowDelay).appendCallback([runner] {
        if (runner && runner->animator()) runner->animator()->object().setActive(false);
    });
}

} // namespace

void PartFixedObstacle::Init() {
    SetLayer(layerEnum);
}

void PartFixedObstacle::SetData(const PartConfigBase& config) {
    if (const auto* hazard = dynamic_cast<const PartFixedObstacleConfig*>(&config))
        ChangeProperty = hazard->ChangeProperty;
}

void PartFixedObstacle::TriggerEnter(engine::Collider& /*other*/) {
    game::Player* player = Player();
    if (player) {
        // Read before SetProperty, so the hit feedback depends on the state at the moment of
        // contact and not on one the change may lead to.
        bool wasRunning = player->Data() && player->Data()->State == PlayerState::Move;
        player->SetProperty(ChangeProperty);
        // Only a loss counts as a hit: a ChangeProperty of 0 or more gives no hit feedback.
        if (wasRunning && ChangeProperty < 0)
            if (auto* feedback = player->object().getComponent<RunnerFeedback>()) feedback->Hit();
    }
    User* user = User::Existing(scene());
    // Without a user the ordinary sound plays; the condition groups as (user && SkinIndex == 1).
    SoundExtension::PlaySound(scene(), user && user->Data().SkinIndex == 1 ? kBumpSoundSkin1 : kBumpSound);
    Extension::Shake(scene(), Vibration::SHORT);
    if (ResName == "obs_2") {
        attack(object().find(kSnakeModel));
        m_swallow = swallow(tweens("the swallow"), object(), player);
    } else if (ResName == "obs_1") {
        knockAside(player);
    }
}

void PartFixedObstacle::knockAside(game::Player* player) {
    engine::Tweens* service = tweens("the knock");
    // With no tween service the hazard cannot fly aside, so it disappears instead.
    if (!service) return Hide();
    engine::Transform& t = transform();
    // Without a runner, a point one unit to the left stands in, which makes away 1 and sends the
    // hazard to the right.
    float runnerX = player ? player->transform().position().x : t.position().x - 1;
    // A hazard at x 2 with the runner at 1 gives 1, and one at 0 gives -1. Equal positions count
    // as right.
    float away = t.position().x >= runnerX ? 1.0f : -1.0f; // the side it stood on, from the runner
    engine::Vec3 euler = t.localEulerAngles();
    // The side is judged in world x, but the move starts from local x because moveLocalX works in
    // the parent's space. join runs the tilt together with the slide instead of after it.
    m_knock =
        service->sequence(&object())
            .append(service->moveLocalX(object(), t.localPosition().x + away * KnockDistance, KnockSeconds)
                        .setEase(engine::Ease::OutCubic))
            .join(service->rotateLocal(object(), euler + engine::Vec3(0, 0, -away * KnockTilt), KnockSeconds)
                      .setEase(engine::Ease::OutBounce));
}

void PartFixedObstacle::AddNeeds(PartNeeds& needs) const {
    needs.Sounds.push_back(kBumpSound);
    needs.Sounds.push_back(kBumpSoundSkin1);
}

void PartFixedObstacle::onDestroy() {
    m_swallow.kill();
    m_knock.kill();
}

// Must run before Init, which places the trigger from this value.
void PartMove::SetData(const PartConfigBase& config) {
    if (const auto* snake = dynamic_cast<const PartMoveConfig*>(&config)) m_triggerPos = snake->TriggerPos;
}

void PartMove::Init() {
    SetLayer(layerEnum);
    m_target = object().find("target");
    m_trigger = object().find("trigger");
    if (!m_target || !m_trigger) {
        engine::log::errorf(object().name(), ": the moving hazard needs \"target\" and \"trigger\"");
        return;
    }
    // Our level files keep TriggerPos relative to the snake's group: groups land wherever earlier slots'
    // draws put them, so a position from the authoring scene would leave the trigger far from its snake.
    engine::Object* group = object().parent();
    m_trigger->transform().setPosition(group ? group->transform().transformPoint(m_triggerPos)
                                             : m_triggerPos);
    m_route = route();
}

engine::CatmullRomPath PartMove::route() const {
    // Towards the runner (-z), swinging 1.2 to each side every 10 units, from where the snake lies.
    engine::Vec3 a = m_target->transform().localPosition();
    // Offsets are measured from the start point and not from the previous one: the path goes
    // through x +1.2 at z -10, then -1.2 at -20, and ends with -1.2 at -60, seven points in all.
    std::vector<engine::Vec3> points{a};
    for (int i = 1; i <= 6; ++i)
        points.push_back(a + engine::Vec3(i % 2 ? 1.2f : -1.2f, 0, -10.0f * i));
    return engine::CatmullRomPath(std::move(points), PathResolution);
}

// Reverses the placement done in Init, so the result is again relative to the group and can be
// compared with the record.
engine::Vec3 PartMove::TriggerPos() const {
    if (!m_trigger) return m_triggerPos;
    engine::Vec3 world = m_trigger->transform().position();
    engine::Object* group = object().parent();
    return group ? group->transform().inverseTransformPoint(world) : world;
}

void PartMove::TriggerFloor() {
    OnActive();
}

void PartMove::OnActive() {
    // A crossing while the snake is already under way is ignored, so the path does not restart.
    if (!m_target || m_path.isActive()) return;
    engine::Tweens* service = tweens("the snake's path");
    if (!service) return;
    // Built at the level's load, so the frame the snake sets off allocates nothing; a second start (the
    // first path handed over) builds it again.
    if (m_route.points().empty()) m_route = route();
    m_path = service->localPath(*m_target, std::move(m_route), PathDuration, {.faceTravel = true})
                 .setEase(engine::Ease::Linear);
    // A moved-from path has no dependable content, so an empty one is assigned to make the
    // points().empty() test above reliable at the next start.
    m_route = engine::CatmullRomPath();
}

void PartMove::TriggerEnter(engine::Collider& other) {
    // The tag is tested here as well, so the bite does not depend on how the relay's filter is
    // set.
    if (!other.object().compareTag(TagName::Player)) return;
    if (m_target) {
        if (auto* service = tweens("the snake's attack")) service->kill(*m_target);
    }
    // The path ends before the bite, so the snake stays where it met the runner.
    m_path.kill();
    game::Player* player = Player();
    if (player) player->SetProperty(-100);
    // The model is looked up under "target", the object that travels, whereas the fixed hazard
    // searches from its own root.
    attack(m_target ? m_target->find(kSnakeModel) : nullptr);
    m_swallow = swallow(tweens("the swallow"), object(), player);
}

void PartMove::stop() {
    m_path.kill();
    m_swallow.kill();
}

// Stops the sequences at once, since the object itself lives on until the end of the frame.
// onDestroy calls stop again for parts that are removed without passing through here.
void PartMove::Destroy() {
    stop();
    PartBase::Destroy();
}

void PartMove::onDestroy() {
    stop();
}

} // namespace game
