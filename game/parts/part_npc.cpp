// The kissing character: idle until touched, then the slowed-down kiss that raises the frog a level.

#include "game/parts/part_npc.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animator.h"
#include "game/assets/effect_param.h"
#include "game/audio/sound_extension.h"
#include "game/audio/vibrator.h"
#include "game/player/player.h"

#include <iterator>
#include <string>

namespace game {

namespace {

constexpr float kKissDelay = 0.1f; // game time before the kiss lands
constexpr float kKissRest = 0.2f;  // game time after it, before normal time returns
constexpr const char* kIdles[] = {"Idle_1", "Idle_2", "Idle_3"};
constexpr const char* kKissSounds[] = {"kiss1", "kiss2", "kiss3"};

} // namespace

void PartNPC::Init() {
    SetLayer(layerEnum);
    m_animator = object().getComponentInChildren<engine::Animator>();
    if (m_animator)
        m_animator->play(kIdles[scene().random().range(0, 3)]);
    else
        engine::log::errorf(object().name(), ": the kissing character has no animator");
}

void PartNPC::TriggerEnter(engine::Collider& /*other*/) {
    if (m_animator) m_animator->setTrigger("idleKiss");
    leanIn();
    scene().time().setTimeScale(KissTimeScale);
    // The character keeps its own pace while everything else slows down.
    if (m_animator) m_animator->setSpeed(1.0f / KissTimeScale);

    engine::Tweens* service = tweens("the kiss");
    if (!service) {
        restoreTime();
        return;
    }
    m_kiss.kill();
    // Owned by no object, so hiding the character cannot leave the game slowed; destroying it ends the
    // kiss through onDestroy, which gives normal time back.
    engine::Handle<PartNPC> self(this);
    m_kiss = service->sequence()
                 .appendInterval(kKissDelay)
                 .appendCallback([self] {
                     if (!self) return;
                     PartNPC& npc = *self.get();
                     if (engine::Object* love = npc.object().find("frog_love")) love->setActive(false);
                     npc.AddEffect();
                     if (game::Player* player = npc.Player()) player->SetProperty(1);
                     Extension::Shake(npc.scene(), Vibration::SHORT);
                     SoundExtension::PlaySound(npc.scene(), kKissSounds[npc.scene().random().range(0, 3)]);
                 })
                 .appendInterval(kKissRest)
                 .appendCallback([self] {
                     if (self) self->restoreTime();
                 });
}

void PartNPC::leanIn() {
    game::Player* player = Player();
    engine::Object* model = m_animator ? &m_animator->object() : nullptr;
    engine::Tweens* service = tweens("the kisser's lean");
    if (!player || !model || !service || model == &object()) return;
    // From the side it stood on, so it never crosses the runner's path.
    float side = transform().position().x >= player->transform().position().x ? 1.0f : -1.0f;
    engine::Object* parent = model->parent();
    engine::Vec3 beside = player->transform().position() + engine::Vec3(side * LeanSide, 0, 0);
    float localX = parent ? parent->transform().inverseTransformPoint(beside).x : beside.x;
    engine::Vec3 euler = model->transform().localEulerAngles();
    m_lean.kill();
    m_lean = service->sequence(&object())
                 .append(service->moveLocalX(*model, localX, LeanSeconds))
                 .join(service->rotateLocal(
                     *model, engine::Vec3(LeanForward, euler.y + side * LeanTurn, euler.z), LeanSeconds));
}

void PartNPC::AddNeeds(PartNeeds& needs) const {
    needs.Sounds.insert(needs.Sounds.end(), std::begin(kKissSounds), std::end(kKissSounds));
    needs.Effects.push_back(EffectName);
}

void PartNPC::AddEffect() {
    game::Player* player = Player();
    if (!player) return;
    engine::Object* effect = EffectParam::Take(scene(), EffectName);
    if (!effect) return;
    effect->setParent(&player->object(), false);
    effect->transform().setLocalPosition({0, 1.9f, 0});
    effect->transform().setLocalScale({1, 1, 1});
}

void PartNPC::restoreTime() {
    scene().time().setTimeScale(1.0f);
    if (m_animator) m_animator->setSpeed(1.0f);
}

void PartNPC::Destroy() {
    onDestroy();
    PartBase::Destroy();
}

void PartNPC::onDestroy() {
    m_lean.kill();
    if (!m_kiss.isActive()) return;
    m_kiss.kill();
    restoreTime();
}

} // namespace game
