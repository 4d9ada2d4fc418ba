// The runner's look: the body-part objects of the model for the transformation level (with a glow
// flash on each change), the version of each worn garment, the prince, and the animation switch.

#include "game/player/runner_appearance.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/ani_define.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Keeps the runner's model in step with a transformation level. InitPart sorts the model's
// children into m_allPart and m_clothes, and the other methods work from those two maps, so
// setAnimator and InitPart have to come before ShowLevel. ShowLevel sets the animation through
// SetAni, which also redresses the runner through UpdateDecorate, and then hands the level's name
// list to ShowPart. ShowPart compares that list with each part's target and starts flashIn or
// flashOut on the differences. The flashes run later as tweens and look their part up again
// through partOf, so the map may change in between.
constexpr engine::Color kNoGlow{0, 0, 0, 0};
constexpr engine::Color kFullGlow{1, 1, 1, 0};

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// Matches by case-sensitive substring, so it accepts both the "people_" and the "animal_" names
// that UpdateDecorate builds, such as "people_shoeL_3".
bool isClothes(const std::string& name) {
    return contains(name, "clothes") || contains(name, "hat") || contains(name, "pants") ||
           contains(name, "shoeL") || contains(name, "shoeR");
}

// The flash colour is kept with 8 bits per channel between steps.
engine::Color quantized(const engine::Color& c) {
    // Clamps first, then rounds to the nearest of 256 steps: 0.5 becomes 127.5, rounds to 128 and
    // comes back as about 0.502.
    auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return engine::Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}
// Garment slots: hat, clothes, pants, shoes.
constexpr std::size_t kDecorateSlots = 4;
} // namespace

// The lists must spell the model's object names exactly, since ShowPart compares whole names. Each
// level differs from the one before by a small swap: level 3 trades FP_Animal_01e for FP_Man_01e.
// Level 6 shows FP_Animal_01a and FP_Man_01a together, which makes seven entries, and level 7
// drops the animal one.
RunnerAppearance::RunnerAppearance(const engine::Component& runner)
    : m_runner(runner), m_part_1{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c",
                                 "FP_Animal_01d", "FP_Animal_01e", "FP_Animal_01f"},
      m_part_2{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c",
               "FP_Animal_01d", "FP_Animal_01e", "FP_Man_01f"},
      m_part_3{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c",
               "FP_Animal_01d", "FP_Man_01e",    "FP_Man_01f"},
      m_part_4{"FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"},
      m_part_5{"FP_Animal_01a", "FP_Man_01b", "FP_Animal_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"},
      m_part_6{"FP_Animal_01a", "FP_Man_01a", "FP_Man_01b", "FP_Man_01c",
               "FP_Man_01d",    "FP_Man_01e", "FP_Man_01f"},
      m_part_7{"FP_Man_01a", "FP_Man_01b", "FP_Man_01c", "FP_Man_01d", "FP_Man_01e", "FP_Man_01f"} {
    m_decorateDic.reserve(kDecorateSlots);
    // Room made with the runner, so that neither a garment's name nor a flash grows anything in a run.
    m_clothesName.reserve(32);
    m_flashBlock.reserve(4);
}

const std::vector<std::string>& RunnerAppearance::PartList(int property) const {
    switch (property) {
    case 2:
        return m_part_2;
    case 3:
        return m_part_3;
    case 4:
        return m_part_4;
    case 5:
        return m_part_5;
    case 6:
        return m_part_6;
    case 7:
        return m_part_7;
    default:
        return m_part_1;
    }
}

engine::Tweens* RunnerAppearance::tweens() const {
    return m_runner.scene().service<engine::Tweens>();
}

void RunnerAppearance::setAnimator(engine::Animator* animator) {
    m_animator = animator;
}

// Clearing m_allPart also drops the flash handles, so StopFlashes can reach a flash only before
// this call. A flash step that still runs afterwards gets null from partOf and does nothing.
void RunnerAppearance::Forget() {
    m_decorateDic.clear();
    m_allPart.clear();
    m_clothes.clear();
    m_frog_prince = nullptr;
}

void RunnerAppearance::FindPrince() {
    // Reset first, so that a runner without such a child ends with an empty handle, which
    // ShowLevel skips.
    m_frog_prince = nullptr;
    for (engine::Object* child : m_runner.object().children())
        if (child->name() == "frog_prince") m_frog_prince = child;
    if (engine::Object* prince = m_frog_prince.get()) prince->setActive(false);
}

void RunnerAppearance::SetAni(const std::string& aniName, bool isCrossFade, int property) {
    // Done before the early returns below, because the level can change while the animation stays
    // the same, as between levels 6 and 7.
    UpdateDecorate(property);
    // Compares with the name last switched to, not with the clip now playing, so a repeated
    // request does not start the 0.1 s cross-fade again.
    if (!m_oldAniName.empty() && m_oldAniName == aniName) return;
    engine::Animator* animator = m_animator.get();
    std::optional<engine::AnimatorClipInfo> info;
    if (animator) info = animator->currentClipInfo();
    // Leaves m_oldAniName as it was, so the next request for this animation is tried again instead
    // of being taken for a repeat.
    if (!info || !info->clip) {
        engine::log::errorf(kNoClipError, aniName);
        return;
    }
    if (info->clip->name() == aniName) return;
    if (isCrossFade)
        animator->crossFade(aniName, 0.1f);
    else
        animator->play(aniName);
    m_oldAniName = aniName;
}

void RunnerAppearance::ShowLevel(int property) {
    static const char* const kAnimation[] = {AniDefine::Dead,   AniDefine::Run_1,  AniDefine::Run_2,
                                             AniDefine::Run_3,  AniDefine::Walk_1, AniDefine::Walk_2,
                                             AniDefine::Walk_3, AniDefine::Walk_3};
    // Keeps the index inside the eight entries of kAnimation: a level of 9 is treated as 7, and -1
    // as 0.
    property = std::clamp(property, 0, 7);
    SetAni(kAnimation[property], true, property);
    // Level 0 has to be skipped here, because PartList would answer it with the list of level 1
    // and turn the body back into the animal.
    if (property > 0) ShowPart(PartList(property));
    bool prince = property > 6;
    if (engine::Object* frogPrince = m_frog_prince.get(); frogPrince && frogPrince->activeSelf() != prince)
        frogPrince->setActive(prince);
}

void RunnerAppearance::StopFlashes() {
    for (auto& [name, part] : m_allPart)
        part.flash.kill();
}

void RunnerAppearance::InitPart() {
    engine::Animator* animator = m_animator.get();
    if (!animator) {
        engine::log::errorf("Player.InitPart: ", m_runner.object().name(), " has no model with an Animator");
        return;
    }
    for (engine::Object* child : animator->object().children()) {
        const std::string& name = child->name();
        // Clothes are tested first, so a name that matches both tests counts as a garment. A child
        // that matches neither is left alone.
        if (isClothes(name)) {
            child->setActive(false);
            m_clothes[name] = child;
        } else if (contains(name, "FP_Animal") || contains(name, "FP_Man")) {
            std::vector<engine::MeshRenderer*> renderers;
            child->getComponentsInChildren(renderers, true);
            if (renderers.empty()) {
                engine::log::errorf("Player.InitPart: body part ", name, " has no mesh");
                // A part without a renderer stays out of m_allPart, so ShowPart does not touch it
                // and it keeps the active state it had.
                continue;
            }
            PlayerBodyPart& part = m_allPart[name];
            part.object = child;
            part.renderers.assign(renderers.begin(), renderers.end());
            // The animal parts start as shown, which agrees with m_part_1: a first ShowLevel(1)
            // finds those six parts on target and flashes none of them.
            part.target = contains(name, "FP_Animal");
            setEmission(part, kNoGlow);
            child->setActive(part.target);
        }
    }
}

void RunnerAppearance::setEmission(PlayerBodyPart& part, const engine::Color& color) {
    for (const auto& handle : part.renderers) {
        if (engine::MeshRenderer* renderer = handle.get()) {
            // The block is shared by all renderers, so it is refilled from each one before the
            // colour is set. Otherwise one renderer would receive the values read from another.
            renderer->getPropertyBlock(m_flashBlock);
            m_flashBlock.setColor(kEmission, color);
            renderer->setPropertyBlock(m_flashBlock);
        }
    }
}

void RunnerAppearance::ShowPart(const std::vector<std::string>& partLst) {
    for (auto& [name, part] : m_allPart) {
        bool wanted = std::find(partLst.begin(), partLst.end(), name) != partLst.end();
        // Decided by where the part is heading, not by what shows now: a flash still under way
        // would otherwise leave the part the wrong way round.
        if (part.target == wanted) continue;
        part.target = wanted;
        // The old flash has to go before a new decision is carried out, or its end would still
        // hide or show the part against the new target.
        part.flash.kill();
        engine::Object* go = part.object.get();
        if (!go) continue;
        // Example: FP_Animal_01f starts to glow out on the change to level 2, and level 1 returns
        // 0.1 s later. The object is still active, so its glow is cleared and no new flash starts.
        if (wanted) {
            if (go->activeSelf())
                setEmission(part, kNoGlow); // it was still glowing out: it simply stays
            else
                flashIn(part);
        } else {
            if (go->activeSelf())
                flashOut(part);
            else
                setEmission(part, kNoGlow); // it had not appeared yet: it stays hidden
        }
    }
}

PlayerBodyPart* RunnerAppearance::partOf(const engine::Handle<engine::Object>& go) {
    // An empty handle matches nothing, so a caller that gets a part may use its object without
    // another check. The pointer goes into a map node and stays valid until that entry is erased.
    for (auto& [name, part] : m_allPart)
        if (go && part.object == go) return &part;
    return nullptr;
}

// The flash callbacks name their part by its object and find it again when they run: a handle rather
// than a copy of the name, so that starting a flash allocates nothing.
void RunnerAppearance::flashIn(PlayerBodyPart& part) {
    engine::Tweens* tw = tweens();
    // Without tweens the change takes effect at once, so the body still reaches the right stage.
    if (!tw) {
        part.object->setActive(true);
        setEmission(part, kNoGlow);
        return;
    }
    // Owned by the runner, which stays active while the part waits hidden.
    engine::Object* owner = &m_runner.object();
    engine::Handle<engine::Object> go = part.object;
    auto glow = tw->fromTo<engine::Color>(
        kFullGlow, kNoGlow, kFlashSeconds,
        [this, go](engine::Color c) {
            if (PlayerBodyPart* p = partOf(go)) setEmission(*p, quantized(c));
        },
        owner);
    engine::Sequence sequence = tw->sequence(owner);
    // The wait equals the length of flashOut, so in a swap the old part vanishes at 0.3 s just as
    // the new one appears. The new part then fades until 0.6 s.
    sequence.appendInterval(kFlashSeconds)
        .appendCallback([this, go] {
            if (PlayerBodyPart* p = partOf(go)) p->object->setActive(true);
        })
        .append(glow);
    part.flash = sequence;
}

void RunnerAppearance::flashOut(PlayerBodyPart& part) {
    engine::Tweens* tw = tweens();
    if (!tw) {
        part.object->setActive(false);
        return;
    }
    engine::Handle<engine::Object> go = part.object;
    auto glow = tw->fromTo<engine::Color>(
        kNoGlow, kFullGlow, kFlashSeconds,
        [this, go](engine::Color c) {
            if (PlayerBodyPart* p = partOf(go)) setEmission(*p, quantized(c));
        },
        &m_runner.object());
    // The part is hidden at full glow, when the flash covers the change. Its emission is not reset
    // here; flashIn or ShowPart sets it when the part is next wanted.
    glow.onComplete([this, go] {
        if (PlayerBodyPart* p = partOf(go)) p->object->setActive(false);
    });
    part.flash = glow;
}

void RunnerAppearance::AddDecorate(PartEnum partType, int id, int property) {
    // Finds the slot's place in the sorted vector. A second garment for the same slot replaces the
    // id and adds no entry, which matters because RunnerEnding::MoveEnd counts the entries for the
    // multiplier.
    auto slot = std::lower_bound(m_decorateDic.begin(), m_decorateDic.end(), partType,
                                 [](const std::pair<PartEnum, int>& s, PartEnum p) { return s.first < p; });
    if (slot != m_decorateDic.end() && slot->first == partType)
        slot->second = id;
    else
        m_decorateDic.insert(slot, {partType, id});
    UpdateDecorate(property);
}

void RunnerAppearance::showClothes(const std::string& name, bool shown) {
    auto it = m_clothes.find(name);
    if (it == m_clothes.end() || !it->second) {
        engine::log::errorf("Player.UpdateDecorate: the model has no ", name);
        return;
    }
    it->second->setActive(shown);
}

void RunnerAppearance::UpdateDecorate(int p) {
    // Everything is hidden first, so the version or id worn before cannot stay visible beside the
    // new one.
    for (auto& [name, go] : m_clothes)
        if (go) go->setActive(false);
    for (const auto& [slot, id] : m_decorateDic) {
        const std::string n = std::to_string(id);
        // For each garment exactly one version shows: human from the level given, animal below it.
        auto wear = [&](const char* garment, int humanFrom) {
            // At level 6 a hat with id 3 gives "animal_hat_3", since 6 is below 7, while clothes
            // with id 3 give "people_clothes_3".
            bool human = p >= humanFrom;
            m_clothesName.assign(human ? "people_" : "animal_").append(garment).append(n);
            showClothes(m_clothesName, true);
        };
        switch (slot) {
        case PartEnum::Hat:
            wear("hat_", 7);
            break;
        case PartEnum::Clothes:
            wear("clothes_", 6);
            break;
        case PartEnum::Pants:
            wear("pants_", 6);
            break;
        case PartEnum::Shoe:
            // The shoes turn human one level apart: at level 2 the left one is "people_shoeL_" and
            // the right one still "animal_shoeR_".
            wear("shoeL_", 2);
            wear("shoeR_", 3);
            break;
        }
    }
}

} // namespace game
