// The usual forms of typed values read in place from a document's nodes, each exactly as decodeJson
// reads it from the tree (engine/io/json_value.cpp); every other form is left to the tree.

#include "engine/io/json_node_value.h"

#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

using Kind = JsonNode::Kind;

bool integerInPlace(JsonNode j, std::int64_t& out, std::int64_t lowest, std::int64_t highest) {
    if (j.kind() == Kind::Unsigned) {
        if (j.unsignedInteger() > static_cast<std::uint64_t>(highest)) return false;
        out = static_cast<std::int64_t>(j.unsignedInteger());
        return true;
    }
    if (j.kind() == Kind::Integer) {
        std::int64_t v = j.integer();
        if (v < lowest || v > highest) return false;
        out = v;
        return true;
    }
    return false; // an integral float is the tree's to read
}

// `count` floats from [a, b, ...] of `required` to `count` elements, or from an object with at least the
// first `required` members of `keys`; the rest keep `out`'s values.
bool componentsInPlace(JsonNode j, float* out, std::size_t count, std::size_t required,
                       const char* const* keys) {
    float values[4];
    for (std::size_t i = 0; i < count; ++i)
        values[i] = out[i];
    if (j.isArray()) {
        if (j.size() < required || j.size() > count) return false;
        std::size_t i = 0;
        for (JsonNode item : j.children())
            if (!decodeInPlace(item, values[i++])) return false;
    } else if (j.isObject()) {
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<JsonNode> member = j.member(keys[i]);
            if (!member) {
                if (i < required) return false;
                continue;
            }
            if (!decodeInPlace(*member, values[i])) return false;
        }
    } else {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = values[i];
    return true;
}

constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

} // namespace

bool decodeInPlace(JsonNode j, bool& out) {
    if (j.kind() != Kind::Boolean) return false;
    out = j.boolean();
    return true;
}

bool decodeInPlace(JsonNode j, int& out) {
    std::int64_t v = 0;
    if (!integerInPlace(j, v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
}

bool decodeInPlace(JsonNode j, std::int64_t& out) {
    return integerInPlace(j, out, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max());
}

bool decodeInPlace(JsonNode j, float& out) {
    if (!j.isNumber()) return false;
    double v = j.number();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

bool decodeInPlace(JsonNode j, double& out) {
    if (!j.isNumber()) return false;
    double v = j.number();
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

bool decodeInPlace(JsonNode j, std::string& out) {
    if (!j.isString()) return false;
    out = j.string();
    return true;
}

bool decodeInPlace(JsonNode j, Vec2& out) {
    return componentsInPlace(j, &out.x, 2, 2, kXyzw);
}

bool decodeInPlace(JsonNode j, Vec3& out) {
    return componentsInPlace(j, &out.x, 3, 3, kXyzw);
}

bool decodeInPlace(JsonNode j, Vec4& out) {
    return componentsInPlace(j, &out.x, 4, 4, kXyzw);
}

bool decodeInPlace(JsonNode j, Color& out) {
    if (j.isString()) return colourFromHex(j.string(), out);
    Color c{out.r, out.g, out.b, 1.0f};
    if (!componentsInPlace(j, &c.r, 4, 3, kRgba)) return false;
    out = c;
    return true;
}

// Euler degrees [x, y, z] or a quaternion [x, y, z, w] (an object with "w" is one).
bool decodeInPlace(JsonNode j, Quat& out) {
    bool quaternion = (j.isArray() && j.size() == 4) || (j.isObject() && j.member("w"));
    if (!quaternion) {
        Vec3 euler(0);
        if (!componentsInPlace(j, &euler.x, 3, 3, kXyzw)) return false;
        out = eulerToQuat(euler);
        return true;
    }
    Vec4 xyzw(0);
    return componentsInPlace(j, &xyzw.x, 4, 4, kXyzw) && quaternionFromComponents(xyzw, out);
}

} // namespace engine
