// Member-by-member JSON reading with error lines instead of exceptions.

#include "game/core/json_fields.h"

#include "engine/core/log.h"
#include "engine/io/json_value.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace game::json {

std::optional<Json> Parse(std::string_view text, std::string_view source) {
    return engine::parseJson(text, source);
}

FieldReader::FieldReader(const Json& object, std::string where)
    : m_object(object), m_where(std::move(where)) {}

const Json* FieldReader::member(const char* key) const {
    if (!m_object.is_object()) return nullptr;
    auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

void FieldReader::Reject(const char* key, std::string_view reason) {
    ++m_rejected;
    engine::log::errorf(m_where, ".", key, ": ", reason, "; the default is kept");
}

template <class V>
bool FieldReader::decode(const char* key, V& out) {
    const Json* v = member(key);
    if (!v) return false;
    V value = out;
    std::string error;
    if (!engine::decodeValue(*v, value, error)) {
        Reject(key, error);
        return false;
    }
    out = value;
    return true;
}

bool FieldReader::Int(const char* key, int& out) {
    return decode(key, out);
}
bool FieldReader::Float(const char* key, float& out) {
    return decode(key, out);
}
bool FieldReader::Bool(const char* key, bool& out) {
    return decode(key, out);
}
bool FieldReader::String(const char* key, std::string& out) {
    return decode(key, out);
}
bool FieldReader::Vec3(const char* key, engine::Vec3& out) {
    return decode(key, out);
}
bool FieldReader::Quat(const char* key, engine::Quat& out) {
    return decode(key, out);
}

const Json* FieldReader::Object(const char* key) {
    const Json* v = member(key);
    if (!v) return nullptr;
    if (v->is_object()) return v;
    Reject(key, "expected an object, got " + engine::describeJson(*v));
    return nullptr;
}

const Json* FieldReader::Array(const char* key) {
    const Json* v = member(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    Reject(key, "expected an array, got " + engine::describeJson(*v));
    return nullptr;
}

namespace {

using engine::JsonNode;

// The usual forms, read as decodeJson reads them; false for anything else, which the tree then reads.
bool inPlace(JsonNode value, int& out) {
    if (value.kind() == JsonNode::Kind::Unsigned) {
        if (value.unsignedInteger() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(value.unsignedInteger());
        return true;
    }
    if (value.kind() == JsonNode::Kind::Integer) {
        std::int64_t v = value.integer();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool inPlace(JsonNode value, float& out) {
    if (!value.isNumber()) return false;
    double v = value.number();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

bool inPlace(JsonNode value, std::string& out) {
    if (!value.isString()) return false;
    out = value.string();
    return true;
}

// `count` floats from [a, b, ...] of exactly that many, or from an object with every member of `keys`.
bool componentsInPlace(JsonNode value, float* out, std::size_t count) {
    static constexpr const char* kKeys[] = {"x", "y", "z", "w"};
    if (value.isArray()) {
        if (value.size() != count) return false;
        std::size_t i = 0;
        for (JsonNode item : value.children())
            if (!inPlace(item, out[i++])) return false;
        return true;
    }
    if (!value.isObject()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<JsonNode> member = value.member(kKeys[i]);
        if (!member || !inPlace(*member, out[i])) return false;
    }
    return true;
}

bool inPlace(JsonNode value, engine::Vec3& out) {
    engine::Vec3 v(0);
    if (!componentsInPlace(value, &v.x, 3)) return false;
    out = v;
    return true;
}

// Euler degrees [x, y, z] or a quaternion [x, y, z, w] (an object with "w" is one), as decodeJson reads it.
bool inPlace(JsonNode value, engine::Quat& out) {
    bool quaternion = (value.isArray() && value.size() == 4) || (value.isObject() && value.member("w"));
    if (!quaternion) {
        engine::Vec3 euler(0);
        if (!componentsInPlace(value, &euler.x, 3)) return false;
        out = engine::eulerToQuat(euler);
        return true;
    }
    engine::Vec4 xyzw(0);
    return componentsInPlace(value, &xyzw.x, 4) && engine::quaternionFromComponents(xyzw, out);
}

} // namespace

NodeFieldReader::NodeFieldReader(JsonNode object, std::string where)
    : m_object(object), m_where(std::move(where)) {}

std::optional<JsonNode> NodeFieldReader::member(const char* key) const {
    return m_object.member(key);
}

void NodeFieldReader::Reject(const char* key, std::string_view reason) {
    ++m_rejected;
    engine::log::errorf(m_where, ".", key, ": ", reason, "; the default is kept");
}

template <class V>
bool NodeFieldReader::throughTree(const char* key, JsonNode value, V& out) {
    V decoded = out;
    std::string error;
    if (!engine::decodeValue(value.toJson(), decoded, error)) {
        Reject(key, error);
        return false;
    }
    out = decoded;
    return true;
}

template <class V>
bool NodeFieldReader::decode(const char* key, V& out) {
    std::optional<JsonNode> value = member(key);
    if (!value) return false;
    return inPlace(*value, out) || throughTree(key, *value, out);
}

bool NodeFieldReader::Int(const char* key, int& out) {
    return decode(key, out);
}
bool NodeFieldReader::Float(const char* key, float& out) {
    return decode(key, out);
}
bool NodeFieldReader::String(const char* key, std::string& out) {
    return decode(key, out);
}
bool NodeFieldReader::Vec3(const char* key, engine::Vec3& out) {
    return decode(key, out);
}
bool NodeFieldReader::Quat(const char* key, engine::Quat& out) {
    return decode(key, out);
}

std::optional<JsonNode> NodeFieldReader::Array(const char* key) {
    std::optional<JsonNode> value = member(key);
    if (!value) return std::nullopt;
    if (value->isArray()) return value;
    Reject(key, "expected an array, got " + engine::describeJson(value->toJson()));
    return std::nullopt;
}

bool ReadInt(const Json& value, int& out) {
    std::string error;
    return engine::decodeJson(value, out, error);
}

bool ReadString(const Json& value, std::string& out) {
    std::string error;
    return engine::decodeJson(value, out, error);
}

} // namespace game::json
