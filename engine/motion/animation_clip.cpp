#include "engine/motion/animation_clip.h"

#include "engine/motion/animation_json.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace engine {

using animation_json::read;

namespace {

Vec4 quatToVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat vec4ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}

bool parseProperty(std::string_view name, AnimatedProperty& out) {
    if (name == "localPosition")
        out = AnimatedProperty::LocalPosition;
    else if (name == "localRotation")
        out = AnimatedProperty::LocalRotation;
    else if (name == "localScale")
        out = AnimatedProperty::LocalScale;
    else if (name == "active")
        out = AnimatedProperty::Active;
    else
        return false;
    return true;
}

// One key's value for a property; false with the reason.
bool decodeKeyValue(JsonNode j, AnimatedProperty property, Vec4& out, std::string& error) {
    switch (property) {
    case AnimatedProperty::LocalPosition:
    case AnimatedProperty::LocalScale: {
        Vec3 v;
        if (!decodeValue(j, v, error)) return false;
        out = Vec4(v, 0);
        return true;
    }
    case AnimatedProperty::LocalRotation: {
        Quat q;
        if (!decodeValue(j, q, error)) return false;
        out = quatToVec4(glm::normalize(q));
        return true;
    }
    case AnimatedProperty::Active: {
        bool b = false;
        if (!decodeValue(j, b, error)) return false;
        out = Vec4(b ? 1.0f : 0.0f, 0, 0, 0);
        return true;
    }
    }
    return false;
}

// Keys in time order; for rotations each quaternion on the same side as the one before, so the
// interpolation takes the short way.
void sortKeys(AnimationCurve& curve) {
    // Keys are mostly written in time order already; a stable sort of those would keep them as they are.
    if (!std::is_sorted(curve.times.begin(), curve.times.end())) {
        std::vector<std::size_t> order(curve.times.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](auto a, auto b) { return curve.times[a] < curve.times[b]; });
        std::vector<float> times;
        std::vector<Vec4> values;
        for (std::size_t i : order) {
            times.push_back(curve.times[i]);
            values.push_back(curve.values[i]);
        }
        curve.times = std::move(times);
        curve.values = std::move(values);
    }
    std::vector<Vec4>& values = curve.values;
    if (curve.property == AnimatedProperty::LocalRotation)
        for (std::size_t i = 1; i < values.size(); ++i)
            if (glm::dot(values[i], values[i - 1]) < 0) values[i] = -values[i];
}

// std::fmod(time, length) for a positive finite length, without its bit-by-bit loop where time is not
// negative: fmod's result is exact, time - n * length for the whole quotient n, and one fused multiply-add
// with that n gives it exactly; a quotient rounded one off shows as a result outside [0, length).
// `passes` is a whole count of passes to try first, and becomes the count used: time - n * length is in
// [0, length) for the whole quotient n only (for n one more it is below 0, never -0, for one less at
// least length, and the rounded result keeps that), so a tried count that lands there is the quotient.
double wrapped(double time, double length, float& passes) {
    if (!(time >= 0)) return std::fmod(time, length);
    // Both factors are floats' values (the clip's length is a float), of at most 24 significant bits
    // each, so their product is exact in a double and the difference is rounded once, as the fused
    // multiply-add below rounds it.
    double t = time - static_cast<double>(passes) * length;
    if (t >= 0 && t < length) return t;
    if (time < length) {
        passes = 0;
        return time;
    }
    double n = std::floor(time / length);
    if (n >= 0x1p52) return std::fmod(time, length); // n itself no longer exact
    t = std::fma(-n, length, time);
    if (t < 0)
        t = std::fma(-(n -= 1), length, time);
    else if (t >= length)
        t = std::fma(-(n += 1), length, time);
    passes = static_cast<float>(n); // still a whole number, if not always n
    return t;
}

std::string lastPathPart(std::string_view source) {
    std::size_t slash = source.find_last_of('/');
    return std::string(slash == std::string_view::npos ? source : source.substr(slash + 1));
}

// The pair around `time` is the one and only prev with times[prev] <= time < times[prev + 1], so where
// the hint's pair (or the next) holds it, it is the pair the search would find.
template <class Holds>
std::size_t pairFromHint(const std::vector<float>& times, float time, std::size_t hint, const Holds& holds) {
    if (holds(hint)) return hint;
    if (holds(hint + 1)) return hint + 1;
    return static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

} // namespace

Vec4 AnimationCurve::sample(float time) const {
    if (times.empty()) return Vec4(0);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    auto next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    return between(next - 1, time);
}

Vec4 AnimationCurve::sample(float time, std::uint32_t& key) const {
    std::size_t n = segments.size();
    if (n + 1 != times.size()) return sampleKeys(time, key); // not prepared
    if (n == 0) return values.front();
    const Segment* s = segments.data();
    if (time <= s[0].t0) return s[0].v0;
    if (time >= s[n - 1].t1) return s[n - 1].v1;
    std::size_t prev = pairFromHint(
        times, time, key, [&](std::size_t i) { return i < n && s[i].t0 <= time && time < s[i].t1; });
    key = static_cast<std::uint32_t>(prev);
    return within(s[prev], time);
}

Vec4 AnimationCurve::within(const Segment& s, float time) const {
    if (property == AnimatedProperty::Active) return s.v0;
    float w = s.span > 0 ? (time - s.t0) / s.span : 1.0f;
    if (property == AnimatedProperty::LocalRotation) {
        if (s.angle < 1e-3f) return glm::normalize(s.v0 + (s.v1 - s.v0) * w);
        float sine = std::sin(w * s.angle), cosine = std::cos(w * s.angle);
        return s.v0 * (cosine - s.cosine * sine * s.inverseSine) + s.v1 * (sine * s.inverseSine);
    }
    return s.v0 + (s.v1 - s.v0) * w;
}

Vec4 AnimationCurve::sampleKeys(float time, std::uint32_t& key) const {
    if (times.empty()) return Vec4(0);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    std::size_t prev = pairFromHint(times, time, key, [&](std::size_t i) {
        return i + 1 < times.size() && times[i] <= time && time < times[i + 1];
    });
    key = static_cast<std::uint32_t>(prev);
    return between(prev, time);
}

Vec4 AnimationCurve::between(std::size_t prev, float time) const {
    std::size_t next = prev + 1;
    if (property == AnimatedProperty::Active) return values[prev];
    float span = times[next] - times[prev];
    float w = span > 0 ? (time - times[prev]) / span : 1.0f;
    if (property == AnimatedProperty::LocalRotation && prev < arcs.size()) {
        const Vec3& arc = arcs[prev]; // (angle, cos, 1 / sin)
        if (arc.x < 1e-3f) return glm::normalize(values[prev] + (values[next] - values[prev]) * w);
        // sin((1 - w)θ) = sinθ cos(wθ) - cosθ sin(wθ)
        float s = std::sin(w * arc.x), c = std::cos(w * arc.x);
        return values[prev] * (c - arc.y * s * arc.z) + values[next] * (s * arc.z);
    }
    return blendAnimated(property, values[prev], values[next], w);
}

void AnimationCurve::prepare() {
    arcs.clear();
    // A curve that holds one value throughout samples as that value: one key does it without a search.
    if (values.size() > 1 && times.size() == values.size() &&
        std::all_of(values.begin(), values.end(), [&](const Vec4& v) { return v == values.front(); })) {
        times.resize(1);
        values.resize(1);
    }
    if (property == AnimatedProperty::LocalRotation) {
        for (std::size_t i = 0; i + 1 < values.size(); ++i) {
            float cosine = std::clamp(glm::dot(values[i], values[i + 1]), -1.0f, 1.0f);
            float angle = std::acos(cosine);
            float sine = std::sin(angle);
            arcs.emplace_back(angle, cosine, sine > 1e-6f ? 1.0f / sine : 0.0f);
        }
    }
    segments.clear();
    if (times.size() != values.size()) return;
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        Vec3 arc = i < arcs.size() ? arcs[i] : Vec3(0);
        segments.push_back(
            {times[i], times[i + 1], times[i + 1] - times[i], arc.x, values[i], values[i + 1], arc.y, arc.z});
    }
}

Vec4 blendAnimated(AnimatedProperty property, const Vec4& a, const Vec4& b, float weight) {
    switch (property) {
    case AnimatedProperty::LocalRotation:
        return quatToVec4(glm::slerp(vec4ToQuat(a), vec4ToQuat(b), weight));
    case AnimatedProperty::Active:
        return weight < 0.5f ? a : b;
    default:
        return a + (b - a) * weight;
    }
}

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<AnimationCurve> curves)
    : m_name(std::move(name)), m_length(length), m_loop(loop), m_curves(std::move(curves)) {
    for (auto& c : m_curves) {
        if (!c.times.empty()) m_length = std::max(m_length, c.times.back());
        c.prepare();
    }
    if (!std::isfinite(m_length) || m_length < 0) m_length = 0;
}

float AnimationClip::localTime(double time, bool loop) const {
    float passes = 0;
    return localTime(time, loop, passes);
}

float AnimationClip::localTime(double time, bool loop, float& passes) const {
    if (m_length <= 0 || !std::isfinite(time)) return 0;
    if (!loop) return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(m_length)));
    double t = wrapped(time, static_cast<double>(m_length), passes);
    if (t < 0) t += m_length;
    return static_cast<float>(t);
}

std::shared_ptr<const AnimationClip> parseAnimationClip(std::string_view text, std::string_view source) {
    std::optional<JsonDocument> json = JsonDocument::parse(text, source);
    return json ? animation_json::readClip(json->root(), source) : nullptr;
}

namespace {

// One key of a curve into `curve`; an error line and nothing when it cannot be read. `index` names it in
// the line, which is made only then: a clip has thousands of keys and mostly no fault.
void readKey(JsonNode key, const std::string& where, std::size_t index, AnimationCurve& curve) {
    auto keyWhere = [&] { return where + " key " + std::to_string(index); };
    std::optional<JsonNode> time = key.member("t"), v = key.member("v");
    if (!time || !v) {
        log::errorf(keyWhere(), ": expected {\"t\": seconds, \"v\": value}, got ",
                    describeJson(key.toJson()));
        return;
    }
    float t = 0;
    Vec4 value;
    std::string error;
    if (!decodeValue(*time, t, error) || t < 0) {
        log::errorf(keyWhere(), ": \"t\": ", error.empty() ? "negative time" : error, "; key left out");
        return;
    }
    if (!decodeKeyValue(*v, curve.property, value, error)) {
        log::errorf(keyWhere(), ": \"v\": ", error, "; key left out");
        return;
    }
    curve.times.push_back(t);
    curve.values.push_back(value);
}

// A curve with its keys in time order; an error line and none when it cannot be read or has no keys.
std::optional<AnimationCurve> readCurve(JsonNode entry, const std::string& where) {
    if (!entry.isObject()) {
        log::errorf(where, ": expected an object, got ", describeJson(entry.toJson()));
        return std::nullopt;
    }
    AnimationCurve curve;
    curve.path = read<std::string>(entry, "path", "", where);
    std::string property = read<std::string>(entry, "property", "", where);
    if (!parseProperty(property, curve.property)) {
        log::errorf(where, ": \"property\" \"", property,
                    "\" is none of localPosition, localRotation, localScale, active; curve left out");
        return std::nullopt;
    }
    if (std::optional<JsonNode> keys = animation_json::readArray(entry, "keys", where)) {
        curve.times.reserve(keys->size());
        curve.values.reserve(keys->size());
        std::size_t index = 0;
        for (JsonNode key : keys->children())
            readKey(key, where, index++, curve);
    }
    if (curve.times.empty()) {
        log::errorf(where, " (", curve.path, " ", property, "): no keys; curve left out");
        return std::nullopt;
    }
    sortKeys(curve);
    return curve;
}

} // namespace

std::shared_ptr<const AnimationClip> animation_json::readClip(JsonNode root, std::string_view source) {
    if (!root.isObject()) {
        log::errorf(source, ": an animation clip is a JSON object, got ", describeJson(root.toJson()));
        return nullptr;
    }
    std::string name = read<std::string>(root, "name", lastPathPart(source), source);
    bool loop = read<bool>(root, "loop", false, source);
    float length = read<float>(root, "length", 0.0f, source);
    if (length < 0) {
        log::errorf(source, ": \"length\" ", length, " is negative; the last key's time is used");
        length = 0;
    }

    std::vector<AnimationCurve> curves;
    if (std::optional<JsonNode> list = animation_json::readArray(root, "curves", source)) {
        std::size_t index = 0;
        for (JsonNode entry : list->children())
            if (std::optional<AnimationCurve> curve =
                    readCurve(entry, std::string(source) + ": curve " + std::to_string(index++)))
                curves.push_back(std::move(*curve));
    }
    float lastKey = 0;
    for (const auto& c : curves)
        lastKey = std::max(lastKey, c.times.back());
    if (length > 0 && length < lastKey)
        log::errorf(source, ": \"length\" ", length, " ends before the last key at ", lastKey,
                    "; that is used");
    return std::make_shared<AnimationClip>(std::move(name), length, loop, std::move(curves));
}

} // namespace engine
