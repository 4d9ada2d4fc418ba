// Decoding and encoding of typed JSON values, with the reason when a value has the wrong type.

#include "engine/io/json_value.h"

#include "engine/core/log.h"

#include <cmath>
#include <limits>

namespace engine {

// Neither names nor values are checked for repeats. Both lookups scan in the order of adding, so
// two names may share a value: each name decodes to it, and nameOf gives the one added first.
void EnumNames::add(std::string name, std::int64_t value) {
    m_members.emplace_back(std::move(name), value);
}

// The pointer leads into m_members, so a later add, which may move the vector's elements, can
// leave it dangling. The same holds for valueOf.
const std::string* EnumNames::nameOf(std::int64_t value) const {
    for (const auto& [name, v] : m_members)
        if (v == value) return &name;
    return nullptr;
}

const std::int64_t* EnumNames::valueOf(std::string_view name) const {
    for (const auto& [n, value] : m_members)
        if (n == name) return &value;
    return nullptr;
}

std::string EnumNames::listNames() const {
    std::string list;
    for (const auto& [name, value] : m_members) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

void logJsonValueError(std::string_view where, std::string_view reason) {
    log::errorf(where, ": ", reason);
}

namespace {

// The result is false in every case, so a caller can set the reason and leave in one return
// statement. Text already in `error` is replaced, not extended.
bool fail(std::string& error, std::string_view expected, const Json& j) {
    error = std::string("expected ") + std::string(expected) + ", got " + describeJson(j);
    return false;
}

// A finite number as a double; integers of any size included.
bool number(const Json& j, double& out, std::string& error, std::string_view expected) {
    if (!j.is_number()) return fail(error, expected, j);
    // An integer beyond 2^53 may be rounded here: 9007199254740993 becomes 9007199254740992.
    double v = j.get<double>();
    if (!std::isfinite(v)) return fail(error, std::string(expected) + " (finite)", j);
    out = v;
    return true;
}

// The order of the tests matters: nlohmann's is_number_integer is also true for unsigned numbers,
// so those must be taken first, or a value above the int64 maximum would be read as a negative
// one. `lowest` must be -highest - 1, which the float branch relies on.
bool integer(const Json& j, std::int64_t& out, std::int64_t lowest, std::int64_t highest, std::string& error,
             std::string_view expected) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        // An unsigned value cannot fall below `lowest`, which is negative for both callers, so
        // only the upper bound is tested. The cast of `highest` is sound because it is positive.
        if (v > static_cast<std::uint64_t>(highest))
            return fail(error, std::string(expected) + " in range", j);
        out = static_cast<std::int64_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < lowest || v > highest) return fail(error, std::string(expected) + " in range", j);
        out = v;
        return true;
    }
    if (j.is_number_float()) {
        // An integral float (3.0) is accepted; 3.5 is not.
        double v = j.get<double>();
        // Infinity equals its own floor, so it needs the separate finite test.
        if (!std::isfinite(v) || std::floor(v) != v) return fail(error, expected, j);
        // -lowest is highest + 1 exactly, where highest itself may not be representable as a double.
        if (v < static_cast<double>(lowest) || v >= -static_cast<double>(lowest))
            return fail(error, std::string(expected) + " in range", j);
        // The range test has to come first, since converting a double outside the int64 range is
        // undefined behaviour. For an int, 2147483647.0 gets here and 2147483648.0 does not.
        out = static_cast<std::int64_t>(v);
        return true;
    }
    return fail(error, expected, j);
}

// `count` numbers from [a, b, ...] or from the members named in `keys` ({"x": a, "y": b, ...}).
// Members after the first `required` ones may be absent from an object and keep `out`'s values.
bool components(const Json& j, float* out, std::size_t count, std::size_t required, const char* const* keys,
                std::string& error, std::string_view expected) {
    // Work is done on a copy so that a failure at a later component leaves `out` as it was.
    // `count` may be at most 4.
    float values[4];
    for (std::size_t i = 0; i < count; ++i)
        values[i] = out[i];
    if (j.is_array()) {
        // A Vec3 takes exactly 3 elements, a colour 3 or 4. Surplus elements are refused, whereas
        // surplus members of an object are ignored.
        if (j.size() < required || j.size() > count) return fail(error, expected, j);
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!decodeJson(j[i], values[i], error)) {
                // The inner reason is kept at the end: [1, "a", 3] read as a Vec3 gives "a Vec3
                // ([x, y, z]): element 1: expected a number, got ...".
                error = std::string(expected) + ": element " + std::to_string(i) + ": " + error;
                return false;
            }
    } else if (j.is_object()) {
        for (std::size_t i = 0; i < count; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                if (i < required) return fail(error, std::string(expected) + " with \"" + keys[i] + "\"", j);
                continue;
            }
            if (!decodeJson(*it, values[i], error)) {
                error = std::string(expected) + ": \"" + keys[i] + "\": " + error;
                return false;
            }
        }
    } else {
        return fail(error, expected, j);
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = values[i];
    return true;
}

// Vec2 and Vec3 use the first two or three of these, so the order must match that of the floats in
// memory.
constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool decodeJson(const Json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) return fail(error, "a bool", j);
    out = j.get<bool>();
    return true;
}

bool decodeJson(const Json& j, int& out, std::string& error) {
    std::int64_t v = 0;
    if (!integer(j, v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), error, "an int"))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool decodeJson(const Json& j, std::int64_t& out, std::string& error) {
    return integer(j, out, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                   error, "an integer");
}

bool decodeJson(const Json& j, float& out, std::string& error) {
    double v = 0;
    if (!number(j, v, error, "a number")) return false;
    // A double such as 1e39 is finite but too large for a float, so it is refused before the
    // narrowing cast.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return fail(error, "a number in float range", j);
    out = static_cast<float>(v);
    return true;
}

bool decodeJson(const Json& j, double& out, std::string& error) {
    return number(j, out, error, "a number");
}

bool decodeJson(const Json& j, std::string& out, std::string& error) {
    if (!j.is_string()) return fail(error, "a string", j);
    out = j.get<std::string>();
    return true;
}

bool decodeJson(const Json& j, Vec2& out, std::string& error) {
    // components indexes from &out.x, which needs x and y to lie next to each other as floats; the
    // other vectors and Color rely on the same layout.
    return components(j, &out.x, 2, 2, kXyzw, error, "a Vec2 ([x, y])");
}

bool decodeJson(const Json& j, Vec3& out, std::string& error) {
    return components(j, &out.x, 3, 3, kXyzw, error, "a Vec3 ([x, y, z])");
}

bool decodeJson(const Json& j, Vec4& out, std::string& error) {
    return components(j, &out.x, 4, 4, kXyzw, error, "a Vec4 ([x, y, z, w])");
}

bool decodeJson(const Json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        if (!colourFromHex(j.get_ref<const std::string&>(), out))
            return fail(error, "a colour \"#RRGGBB(AA)\"", j);
        return true;
    }
    // Alpha starts at 1 and not at out.a, so a colour given without alpha becomes opaque whatever
    // `out` held before.
    Color c{out.r, out.g, out.b, 1.0f};
    if (!components(j, &c.r, 4, 3, kRgba, error, "a colour ([r, g, b(, a)] or \"#RRGGBB\")")) return false;
    out = c;
    return true;
}

bool decodeJson(const Json& j, Quat& out, std::string& error) {
    constexpr std::string_view expected = "a rotation (Euler degrees [x, y, z] or a quaternion [x, y, z, w])";
    // The form alone decides: four elements or a "w" member mean a quaternion, and everything else
    // is tried as Euler degrees. An object with "w" but no "x" therefore fails and is not read as
    // angles.
    bool quaternion = (j.is_array() && j.size() == 4) || (j.is_object() && j.contains("w"));
    if (!quaternion) {
        Vec3 euler(0);
        if (!components(j, &euler.x, 3, 3, kXyzw, error, expected)) return false;
        out = eulerToQuat(euler);
        return true;
    }
    Vec4 xyzw(0);
    if (!components(j, &xyzw.x, 4, 4, kXyzw, error, expected)) return false;
    if (!quaternionFromComponents(xyzw, out)) return fail(error, "a quaternion of non-zero length", j);
    return true;
}

bool colourFromHex(std::string_view s, Color& out) {
    // The length is tested first, so s[0] is never read from an empty text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and nine give four. "#FF8000" becomes 1, 128/255 (about
    // 0.502) and 0, with alpha left at 1.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int high = hexDigit(s[1 + i * 2]), low = hexDigit(s[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool quaternionFromComponents(Vec4 xyzw, Quat& out) {
    float length = std::sqrt(glm::dot(xyzw, xyzw));
    // Written as a negated comparison so that NaN is refused too. Large components can overflow
    // when squared: 1e20 fits a float, but its square does not, and the length becomes infinite.
    if (!(length > 1e-6f) || !std::isfinite(length)) return false;
    xyzw /= length;
    // The Quat constructor takes w first, while the JSON order has it last.
    out = Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
    return true;
}

bool decodeEnum(const Json& j, std::int64_t& out, const EnumNames* names, std::string& error) {
    if (!names) {
        error = "enumeration has no registered names";
        return false;
    }
    if (j.is_string()) {
        // The name must match exactly, including case. A number written as a string, such as "2",
        // is looked up as a name as well.
        const std::int64_t* value = names->valueOf(j.get_ref<const std::string&>());
        if (!value) return fail(error, "one of " + names->listNames(), j);
        out = *value;
        return true;
    }
    std::int64_t value = 0;
    // Going through decodeJson lets 2.0 stand for 2. A number that is no member's value is
    // refused, and the reason decodeJson may have set is replaced by the list of names below.
    if (j.is_number() && decodeJson(j, value, error) && names->hasValue(value)) {
        out = value;
        return true;
    }
    return fail(error, "one of " + names->listNames() + " (or its number)", j);
}

OrderedJson encodeJson(bool v) {
    return v;
}
OrderedJson encodeJson(int v) {
    return v;
}
OrderedJson encodeJson(std::int64_t v) {
    return v;
}
OrderedJson encodeJson(float v) {
    return v;
}
OrderedJson encodeJson(double v) {
    return v;
}
OrderedJson encodeJson(const std::string& v) {
    return v;
}
OrderedJson encodeJson(const Vec2& v) {
    return OrderedJson::array({v.x, v.y});
}
OrderedJson encodeJson(const Vec3& v) {
    return OrderedJson::array({v.x, v.y, v.z});
}
OrderedJson encodeJson(const Vec4& v) {
    return OrderedJson::array({v.x, v.y, v.z, v.w});
}
// Alpha is written even when it is 1, so reading the array back does not depend on the default.
OrderedJson encodeJson(const Color& v) {
    return OrderedJson::array({v.r, v.g, v.b, v.a});
}
// Four elements make decodeJson take the quaternion branch on reading, so the rotation does not
// pass through Euler angles. Reading normalises it, so a quaternion that is not of unit length
// comes back scaled.
OrderedJson encodeJson(const Quat& v) {
    return OrderedJson::array({v.x, v.y, v.z, v.w});
}

} // namespace engine
