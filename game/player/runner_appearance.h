#pragma once
// The runner's look at its transformation level: which body-part objects of the model show (each change
// flashing out and in), which version of each worn garment shows, the "frog_prince" at the full human,
// and the animation the model plays. It reads the level it is given and changes nothing but the model.

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/motion/tweens.h"
#include "engine/render/material_property_block.h"
#include "game/level/level_group_config.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Component;
class MeshRenderer;
class Object;
} // namespace engine

namespace game {

// A body-part object of the model with its renderers and the flash it may be running.
struct PlayerBodyPart {
    engine::Handle<engine::Object> object;
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;
    // Where the part is heading: shown, or hidden. Decides the next ShowPart, not the visible state,
    // which lags 0.3 s behind during a flash.
    bool target = false;
    engine::MotionHandle flash; // the pending or running flash, if any
};

// The garment id worn in each slot, in slot order. A vector with room for every slot (reserved once)
// rather than a map, which would allocate in the middle of a run at each first garment of a slot.
using DecorateSlots = std::vector<std::pair<PartEnum, int>>;

class RunnerAppearance {
public:
    static constexpr const char* kNoClipError = " 请检查动作文件 ";
    static constexpr const char* kEmission = "_EmissionColor";
    // The flash of a changing body part: glow up and vanish, appear glowing and fade, each this long.
    static constexpr float kFlashSeconds = 0.3f;

    // `runner` owns the flashes (its object) and names the model in error lines.
    explicit RunnerAppearance(const engine::Component& runner);
    RunnerAppearance(const RunnerAppearance&) = delete;
    RunnerAppearance& operator=(const RunnerAppearance&) = delete;

    // Forgets the last level's body parts, clothes, garments and prince (a new level).
    void Forget();
    // The model's controller; its object's direct children are the body parts and clothes.
    engine::Animator* animator() const { return m_animator.get(); }
    void setAnimator(engine::Animator* animator);
    // Keeps the runner's direct child "frog_prince", hidden.
    void FindPrince();

    // Switches the model's animation, the clothes brought in line with `property` first. Asking for the
    // animation already playing changes nothing; a model without clip information is an error line.
    void SetAni(const std::string& aniName, bool isCrossFade, int property);
    // The animation, body stage and prince of transformation level `property` (0: "Dead", the body
    // left as it is).
    void ShowLevel(int property);

    // Sorts the model's children into body parts (the frog body shown) and clothes (hidden).
    void InitPart();
    // Shows exactly the body parts named, each change with its flash.
    void ShowPart(const std::vector<std::string>& partLst);
    // The garment of a slot (added or replaced), shown in the version of `property`.
    void AddDecorate(PartEnum partType, int id, int property);
    // Shows, for each worn garment, the human version from its slot's level on and the animal one below.
    void UpdateDecorate(int property);
    // Stops every body-part flash still pending or running.
    void StopFlashes();

    // The stage list shown at `property` 1 .. 7 (the list of 1 for anything else).
    const std::vector<std::string>& PartList(int property) const;
    const std::map<std::string, PlayerBodyPart>& AllParts() const { return m_allPart; }
    const std::map<std::string, engine::Handle<engine::Object>>& Clothes() const { return m_clothes; }
    const DecorateSlots& Decorates() const { return m_decorateDic; }
    engine::Object* FrogPrince() const { return m_frog_prince.get(); }
    const std::string& OldAniName() const { return m_oldAniName; }

private:
    void flashOut(PlayerBodyPart& part);
    void flashIn(PlayerBodyPart& part);
    void setEmission(PlayerBodyPart& part, const engine::Color& color);
    // The body part of that object, if the model still lists it (a flash may outlive a rebuilt list).
    PlayerBodyPart* partOf(const engine::Handle<engine::Object>& go);
    void showClothes(const std::string& name, bool shown);
    engine::Tweens* tweens() const;

    const engine::Component& m_runner;
    engine::Handle<engine::Animator> m_animator;
    std::map<std::string, PlayerBodyPart> m_allPart;
    // Reused by every flash step, so a glowing part allocates nothing per frame.
    engine::MaterialPropertyBlock m_flashBlock;
    std::map<std::string, engine::Handle<engine::Object>> m_clothes;
    // The body parts shown at transformation levels 1 .. 7.
    std::vector<std::string> m_part_1, m_part_2, m_part_3, m_part_4, m_part_5, m_part_6, m_part_7;
    DecorateSlots m_decorateDic; // the garment worn in each slot
    std::string m_clothesName;   // the garment UpdateDecorate looks for, kept for reuse
    engine::Handle<engine::Object> m_frog_prince;
    std::string m_oldAniName; // the animation last asked for
};

} // namespace game
