#pragma once
// The scene's animation service: advances every enabled Animator once a frame with game time (the
// "animation" step, after tweens and before trigger detection), and loads and keeps the clip and
// controller assets animators name by resource path.

#include "engine/core/view_frustum.h"
#include "engine/motion/animator_controller.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
class Resources;
class Scene;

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

private:
    Scene& m_scene;
    std::vector<Animator*> m_animators;
    bool m_stepping = false;
    bool m_holes = false;
    TextSource m_text;
    ViewSource m_viewSource;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> m_clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> m_controllers;
};

} // namespace engine
