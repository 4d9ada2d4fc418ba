// Member-by-member JSON reading with error lines instead of exceptions.

#include "game/core/json_fields.h"

#include "engine/core/log.h"

#include <limits>

namespace game::json {

std::optional<Json> Parse(std::string_view text, std::string* error) {
    bool tooDeep = false;
    Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json parsed = Json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth);
        return std::nullopt;
    }
    if (parsed.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return parsed;
}

FieldReader::FieldReader(const Json& object, std::string where)
    : m_object(object), m_where(std::move(where)) {}

const Json* FieldReader::member(const char* key) const {
    if (!m_object.is_object()) return nullptr;
    auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

void FieldReader::wrongKind(const char* key, const char* wanted, const Json& found) {
    Reject(key, std::string("expected ") + wanted + ", found " + found.type_name());
}

void FieldReader::Reject(const char* key, std::string_view reason) {
    ++m_rejected;
    engine::log::errorf(m_where, ".", key, ": ", reason, "; the default is kept");
}

bool ReadInt(const Json& value, int& out) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    // 3.0 is an integer written by a writer that knows only numbers.
    if (value.is_number_float()) {
        double v = value.get<double>();
        if (v != static_cast<double>(static_cast<long long>(v)) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool ReadString(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool FieldReader::Int(const char* key, int& out) {
    const Json* v = member(key);
    if (!v) return false;
    if (ReadInt(*v, out)) return true;
    wrongKind(key, "an integer", *v);
    return false;
}

bool FieldReader::Float(const char* key, float& out) {
    const Json* v = member(key);
    if (!v) return false;
    if (v->is_number()) {
        out = v->get<float>();
        return true;
    }
    wrongKind(key, "a number", *v);
    return false;
}

bool FieldReader::Bool(const char* key, bool& out) {
    const Json* v = member(key);
    if (!v) return false;
    if (v->is_boolean()) {
        out = v->get<bool>();
        return true;
    }
    wrongKind(key, "true or false", *v);
    return false;
}

bool FieldReader::String(const char* key, std::string& out) {
    const Json* v = member(key);
    if (!v) return false;
    if (ReadString(*v, out)) return true;
    wrongKind(key, "a string", *v);
    return false;
}

const Json* FieldReader::Object(const char* key) {
    const Json* v = member(key);
    if (!v) return nullptr;
    if (v->is_object()) return v;
    wrongKind(key, "an object", *v);
    return nullptr;
}

const Json* FieldReader::Array(const char* key) {
    const Json* v = member(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    wrongKind(key, "an array", *v);
    return nullptr;
}

} // namespace game::json
