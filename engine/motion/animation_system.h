#pragma once
// The scene's animation service: advances every enabled Animator once a frame with game time (the
// "animation" step, after tweens and before trigger detection), and loads and keeps the clip and
// controller assets animators name by resource path.

#include "engine/core/view_frustum.h"
#include "engine/motion/animator_controller.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Animator;
class Resources;
class Scene;

// The last value sampled from a curve and the clip time it was sampled at (the float's bits: two
// times sample alike only when they are the same float, and no clip time is a NaN).
struct CurveSample {
    std::uint32_t timeBits = 0x7fc00000u;
    Vec4 value{0};
};

class AnimationSystem {
public:
    // The text of a JSON resource by path, or none (having written its own error line).
    using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

    // Registers itself as the scene's AnimationSystem service and takes in the animators already
    // enabled in the scene.
    explicit AnimationSystem(Scene& scene);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The frame step: every enabled animator advances by the scene's game delta time.
    void step();

    // The view that culling animators are tested against, asked once a step; without a source, or
    // when it gives none, every animator poses.
    using ViewSource = std::function<std::optional<ViewFrustum>()>;
    void setViewSource(ViewSource source) { m_viewSource = std::move(source); }

    void add(Animator& animator);
    void remove(Animator& animator);
    std::size_t animatorCount() const;

    // Where clip and controller texts come from: any source, or the game's resources (JSON
    // resources by path), which must outlive this system.
    void setTextSource(TextSource source) { m_text = std::move(source); }
    void useResources(const Resources& resources);
    // Loaded once per path and shared; none with an error line when missing or malformed.
    std::shared_ptr<const AnimationClip> clip(std::string_view path);
    std::shared_ptr<const AnimatorController> controller(std::string_view path);

    // Room for the last sample of each curve of a clip, shared by the animators of this system that
    // play it: those on the same clip at the same time (diamonds and characters started together)
    // take the value found by the first. A sample depends only on the curve and the time, so a
    // value found at the same time is the value a new sample would give, bit for bit.
    // makeSharedSamples makes the room (when a controller is set, outside the step);
    // sharedSamples finds it without allocating, none for a clip never made room for.
    void makeSharedSamples(const std::shared_ptr<const AnimationClip>& clip);
    CurveSample* sharedSamples(const AnimationClip& clip);

private:
    struct SharedSamples {
        std::shared_ptr<const AnimationClip> clip; // kept, so its address names no other clip later
        std::unique_ptr<CurveSample[]> samples;
    };

    Scene& m_scene;
    std::vector<Animator*> m_animators;
    bool m_stepping = false;
    bool m_holes = false;
    TextSource m_text;
    ViewSource m_viewSource;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> m_clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> m_controllers;
    std::unordered_map<const AnimationClip*, SharedSamples> m_shared;
};

} // namespace engine
