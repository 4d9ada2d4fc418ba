#pragma once
// Plays an animator controller on an object: one layer of states, each sampling its clip on the
// object's descendants, with cross-fades that blend the poses, trigger and exit-time transitions,
// and a playback speed. Advanced each frame by the scene's AnimationSystem with game time.
//
// Asking for the state that is already playing (play without a time, crossFade without an offset)
// keeps it going rather than restarting it; so does asking for the state a cross-fade is heading to.
// While a cross-fade runs, the current state is still the one it started from (as the clip
// information reports); the next state becomes current when the fade completes.

#include "engine/core/component.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator_controller.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class ViewFrustum;

// How often an animator writes its pose. Either way its time runs and its transitions are taken
// every step; only the writing of the pose is saved.
enum class AnimatorCullingMode : std::uint8_t {
    AlwaysAnimate, // every step
    // Every step while it looks large; at 30 Hz while small on screen, at 15 Hz while tiny; not at all
    // while out of view. Where it stands is looked at 15 times a second.
    CullUpdateTransforms,
};

struct AnimatorClipInfo {
    const AnimationClip* clip;
    float weight; // share of the pose, 1 outside a cross-fade
};

// Aligned to a cache line, so that what a step reads (the component's flags, then the first members) is
// two lines: a level steps dozens of animators a frame, most of them doing little more than that.
class alignas(64) Animator : public Component {
public:
    ~Animator() override;

    // Starts the controller's default state at once; triggers are cleared.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }
    // A controller asset to load through the AnimationSystem when the animator is enabled
    // without a controller (how object templates name it).
    const std::string& controllerPath() const { return m_controllerPath; }
    void setControllerPath(std::string path) { m_controllerPath = std::move(path); }

    // Jumps to a state. Without a normalised time, a state already playing goes on where it is.
    // False with an error line for a state the controller does not have.
    bool play(std::string_view state, std::optional<float> normalizedTime = std::nullopt);
    // Blends from the pose now to a state over `normalizedDuration` of that state's clip length.
    bool crossFade(std::string_view state, float normalizedDuration,
                   std::optional<float> normalizedTimeOffset = std::nullopt);
    // A trigger stays set until a transition uses it or it is reset.
    void setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    bool isTriggerSet(std::string_view trigger) const;

    float speed() const { return m_speed; }
    void setSpeed(float speed);

    AnimatorCullingMode cullingMode() const { return m_cullingMode; }
    void setCullingMode(AnimatorCullingMode mode) { m_cullingMode = mode; }
    // The sphere that holds everything it animates, in its object's space (radius scaled with it).
    void setCullingBounds(const Vec3& centre, float radius);
    const Vec3& cullingCentre() const { return m_cullingCentre; }
    float cullingRadius() const { return m_cullingRadius; }
    // Whether the last step wrote a pose.
    bool posedLastStep() const { return m_posed; }

    // Layer 0 (the only one): the clip of the current state, none without a state or clip.
    std::optional<AnimatorClipInfo> currentClipInfo() const;
    // The clip a cross-fade is heading to, none outside one.
    std::optional<AnimatorClipInfo> nextClipInfo() const;
    const AnimatorState* currentState() const;
    const AnimatorState* nextState() const;
    bool isName(std::string_view state) const;
    bool isInTransition() const { return m_fading; }
    // Passes through the current state: 0 at its start, 1 at its end, beyond when looping or held.
    float normalizedTime() const;

    // Finds the animated objects again by their paths (done on each enable).
    void rebind();
    // The animation step for this animator: `dt` seconds of game time. With a view, a culling
    // animator whose bounds are outside it keeps its time and states but poses nothing.
    void advance(float dt, const ViewFrustum* view = nullptr);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;
    // Loads the named controller if there is none yet, and joins the system's step.
    void connect(AnimationSystem* system);
    // Keeps the placement's chainChangedAt current as it changes (an unlisted watch), while enabled.
    void watchPlacement(bool watch);

    struct Playing {
        int state = -1;
        float passes = 0; // whole passes of a looping clip at the last sample: where the next looks first
        double time = 0;  // seconds into the clip
    };
    struct Channel {
        Handle<Object> target;
        AnimatedProperty property;
        Vec4 base{0};   // value when the running fade began: where unanimated sides blend from or to
        Vec4 frozen{0}; // the pose an interrupted fade had reached
        Vec4 a{0}, b{0};
        bool hasFrozen = false;
        unsigned char has = 0;
    };
    struct Binding {
        const AnimationClip* clip;
        std::size_t first; // the clip's curves' slots start here in m_bindingChannels and m_keys
        // The system's last samples of the clip's curves, shared with its other animators; none when
        // not in a system.
        CurveSample* shared = nullptr;
        // The curves to sample, in channel order: bound, on a shown object or animating the active
        // flag (the rest poses nothing). Kept in m_live from `first`, valid while nothing changed in
        // the animated subtree's hierarchy since the reading `liveAt` and every target is inside it.
        std::size_t liveCount = 0;
        std::uint64_t liveAt = 0;
        bool liveKnown = false;
    };
    struct LiveCurve {
        std::uint32_t curve;   // index into the clip's curves
        std::uint32_t channel; // into m_channels
        // The channel's object and property as of the reading: the object lives while the hierarchy
        // below the animator is unchanged (a destruction below it changes it).
        Object* target;
        AnimatedProperty property;
    };

    const AnimatorState* stateAt(int index) const;
    void enter(int state, float normalizedTime);
    void beginFade(int state, float seconds, float normalizedOffset);
    void finishFade();
    void setTriggerAt(int index, bool set);
    void checkTransitions(float previousNormalized, std::span<const AnimatorTransition> leaving);
    float normalizedOf(const Playing& p) const;
    Binding& bindingFor(const AnimationClip& clip);
    // The binding of a state's clip, none for a state without one.
    Binding* bindingOf(int state);
    void reserveBindings();
    int channelFor(Object& target, AnimatedProperty property);
    // The binding's live curves, found again when the hierarchy below the animator changed.
    std::span<const LiveCurve> liveCurves(Binding& binding);
    std::span<const LiveCurve> readLiveCurves(Binding& binding);
    void sample(Playing& p, bool intoA);
    // The value of one live curve at clip time `t`: the shared last sample when it was taken at `t`.
    Vec4 sampleLive(const Binding& binding, const LiveCurve& live, float t);
    // Points the bindings at the system's shared samples (none when `system` is), making them for the
    // controller's clips first.
    void shareSamples(AnimationSystem* system);
    void applyPose();
    // The common step's pose: one state playing, no fade; samples and writes in one pass.
    void applyPlainPose();
    // For a culling animator: whether to write the pose in this step of `dt` seconds.
    bool poseDue(float dt, const ViewFrustum& view);
    // Seconds between poses as seen from `view` now; infinite out of view.
    float poseInterval(const ViewFrustum& view);
    std::string describe() const;

    // What every step reads, first and together, on the line after the component's (56 bytes): most
    // steps of most animators (out of view, in a state left only on a trigger) read nothing else.
    Playing m_current;
    float m_stateSpeed = 1; // the current state's
    float m_speed = 1;
    float m_untilLook = 0;    // seconds to the next look at the view
    float m_sincePose = 0;    // seconds since the pose was last written
    float m_poseInterval = 0; // from the last look
    int m_triggersSet = 0;    // how many of m_triggers are set
    float m_lastNormalized = 0;
    std::uint32_t m_leavingCount = 0; // of m_leaving
    AnimatorCullingMode m_cullingMode = AnimatorCullingMode::AlwaysAnimate;
    bool m_exitsByTime = false; // one of m_leaving waits for an exit time
    bool m_posed = false;
    bool m_everPosed = false;
    bool m_fading = false;
    bool m_fromFrozen = false;
    bool m_stateLoops = false; // the current state's

    // What a pose reads first.
    int m_plainBinding = -1;                       // the current state's binding, once looked up
    std::span<const AnimatorTransition> m_leaving; // the current state's ways out

    std::shared_ptr<const AnimatorController> m_controller;
    std::string m_controllerPath;
    std::vector<bool> m_triggers;
    Vec3 m_cullingCentre{0};
    float m_cullingRadius = 1;
    Playing m_next;
    float m_fadeElapsed = 0, m_fadeDuration = 0;
    // Bound lazily, as each clip first plays, into room reserved for every clip of the controller, so a
    // state's first cross-fade in the middle of a run allocates nothing.
    std::vector<Channel> m_channels;
    std::vector<Binding> m_bindings;
    std::vector<int> m_bindingChannels; // per curve of each bound clip; -1 where the object is missing
    std::vector<std::uint32_t> m_keys;  // per curve of each bound clip: the key pair its last sample used
    std::vector<LiveCurve> m_live;      // per bound clip, its live curves (room for all of its curves)
    std::vector<int> m_stateBinding;    // per state of the controller: its binding, -1 before bound
    // The culling sphere in world space, as of the transform clock's reading `m_boundsAt`.
    Vec3 m_worldCentre{0};
    float m_worldRadius = 0;
    std::uint64_t m_boundsAt = 0;
    bool m_boundsKnown = false;
    bool m_watchingPlacement = false;
    AnimationSystem* m_system = nullptr;
};

} // namespace engine
