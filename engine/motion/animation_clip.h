#pragma once
// An animation clip: keyframed curves on the local position, rotation and scale and the active flag
// of an object and its descendants (named by slash paths relative to the animated object), sampled
// with linear interpolation (spherical for rotations, stepped for the active flag).
// Clips are JSON assets; the format is in docs/architecture.md ("Animation assets").

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatedProperty : std::uint8_t { LocalPosition, LocalRotation, LocalScale, Active };

struct AnimationCurve {
    std::string path; // "" animates the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<float> times; // ascending
    // Position and scale in xyz; rotation as a quaternion (x, y, z, w); active as x (0 or 1).
    std::vector<Vec4> values;
    // For rotations, per pair of neighbouring keys: the angle between them, its cosine and
    // 1 / its sine, so sampling needs no inverse cosine (filled by prepare(); optional).
    std::vector<Vec3> arcs;
    // Each pair of neighbouring keys as sampling reads it, in one cache line (filled by prepare()).
    struct alignas(64) Segment {
        float t0, t1, span; // the keys' times and t1 - t0
        float angle;        // for rotations: the arc's angle, its cosine and 1 / its sine
        Vec4 v0, v1;
        float cosine, inverseSine;
    };
    std::vector<Segment> segments;

    Vec4 sample(float time) const;
    // The same value, found from the key pair of the caller's last sample at `key` (the pair starting
    // there, or the next): a clip played on steps up its keys without a search. `key` is updated.
    Vec4 sample(float time, std::uint32_t& key) const;
    // Readies the curve for sampling (the clip does it): the arcs above; a curve of one value
    // throughout keeps a single key.
    void prepare();

private:
    // The value between keys `prev` and `prev + 1`, with times[prev] <= time < times[prev + 1].
    Vec4 between(std::size_t prev, float time) const;
    // The same from the segment; the same arithmetic on the same numbers.
    Vec4 within(const Segment& s, float time) const;
    Vec4 sampleKeys(float time, std::uint32_t& key) const;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop, std::vector<AnimationCurve> curves);

    const std::string& name() const { return m_name; }
    // Seconds; at least the time of the last key.
    float length() const { return m_length; }
    bool loop() const { return m_loop; }
    const std::vector<AnimationCurve>& curves() const { return m_curves; }

    // Time within the clip for a time since the clip began: wrapped when looping, else held at the end.
    float localTime(double time, bool loop) const;
    // The same time, trying first the caller's count of whole passes from its last call (`passes`, a
    // whole number, updated): a clip played on passes its end once in many steps, so most calls need
    // no division.
    float localTime(double time, bool loop, float& passes) const;

private:
    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<AnimationCurve> m_curves;
};

// Blends two sampled values of a property: lerp, slerp for rotations, the nearer one for the flag.
Vec4 blendAnimated(AnimatedProperty property, const Vec4& a, const Vec4& b, float weight);

// A clip from its JSON text; `source` names it in error lines and gives the default name (its last
// path part). Malformed text is an error line and none; a wrong value inside is an error line and
// a default (a curve or key that cannot be read is left out).
std::shared_ptr<const AnimationClip> parseAnimationClip(std::string_view text, std::string_view source);

} // namespace engine
