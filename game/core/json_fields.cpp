// Member-by-member JSON reading with error lines instead of exceptions.

#include "game/core/json_fields.h"

#include "engine/core/log.h"
#include "engine/io/json_node_value.h"
#include "engine/io/json_value.h"

namespace game::json {

std::optional<Json> Parse(std::string_view text, std::string_view source) {
    return engine::parseJson(text, source);
}

FieldReader::FieldReader(const Json& object, std::string where)
    : m_object(object), m_where(std::move(where)) {}

// Null means either that the key is absent or that the value is no object; the typed readers treat
// both as "keep the default" without an error line. A found pointer refers into the JSON value, so
// it must not outlive it.
const Json* FieldReader::member(const char* key) const {
    if (!m_object.is_object()) return nullptr;
    auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

// Callers with checks of their own use this too, as GameDataFromJson does for LastBuyTime. The
// count it keeps is what later marks that record as Repaired.
void FieldReader::Reject(const char* key, std::string_view reason) {
    ++m_rejected;
    engine::log::errorf(m_where, ".", key, ": ", reason, "; the default is kept");
}

template <class V>
bool FieldReader::decode(const char* key, V& out) {
    const Json* v = member(key);
    if (!v) return false;
    // Decodes into a copy, so a failed decode cannot leave the caller's default half overwritten.
    // False covers both an absent member and an unusable one, but only the latter is logged and
    // counted.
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

// Null stands for absent as well as for the wrong type; only the wrong type goes through Reject.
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

using engine::JsonNode;

NodeFieldReader::NodeFieldReader(JsonNode object, std::string where)
    : m_object(object), m_where(std::move(where)) {}

std::optional<JsonNode> NodeFieldReader::member(const char* key) const {
    return m_object.member(key);
}

void NodeFieldReader::Reject(const char* key, std::string_view reason) {
    ++m_rejected;
    engine::log::errorf(m_where, ".", key, ": ", reason, "; the default is kept");
}

// Follows the same contract as FieldReader::decode, but over a JsonNode: absent is silent,
// unusable is rejected, and the output changes only on success.
template <class V>
bool NodeFieldReader::decode(const char* key, V& out) {
    std::optional<JsonNode> value = member(key);
    if (!value) return false;
    V decoded = out;
    std::string error;
    if (!engine::decodeValue(*value, decoded, error)) {
        Reject(key, error);
        return false;
    }
    out = decoded;
    return true;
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
    // The node is converted to a Json value only on this failing path, to describe what was found;
    // an array is returned as a node without that conversion.
    Reject(key, "expected an array, got " + engine::describeJson(value->toJson()));
    return std::nullopt;
}

// Drops the decoder's message, so the caller does the reporting; GameDataFromJson sums up a whole
// list in one line this way. The output goes straight to the decoder with no copy in between, so
// rely on it only after true.
bool ReadInt(const Json& value, int& out) {
    std::string error;
    return engine::decodeJson(value, out, error);
}

bool ReadString(const Json& value, std::string& out) {
    std::string error;
    return engine::decodeJson(value, out, error);
}

} // namespace game::json
