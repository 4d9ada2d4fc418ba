#pragma once
// Reading the game's JSON texts member by member on top of the engine's JSON values: a member that is
// absent keeps the field's default silently; a member of the wrong kind keeps the default with an error
// line naming where it was, and is counted so the caller knows the text was not fully usable.

#include "engine/core/math.h"
#include "engine/io/json.h"
#include "engine/io/json_document.h"

#include <optional>
#include <string>
#include <string_view>

namespace game::json {

using Json = engine::Json;
using OrderedJson = engine::OrderedJson;

// The parsed text, or none after the engine's error line naming `source` (a syntax error, invalid
// UTF-8, or nesting deeper than the engine's cap).
std::optional<Json> Parse(std::string_view text, std::string_view source);

class FieldReader {
public:
    // `where` names the object in error lines ("LevelGroup lst[2]").
    FieldReader(const Json& object, std::string where);

    // Each returns true when the member was present and usable and has been stored.
    bool Int(const char* key, int& out);
    bool Float(const char* key, float& out);
    bool Bool(const char* key, bool& out);
    bool String(const char* key, std::string& out);
    bool Vec3(const char* key, engine::Vec3& out);
    bool Quat(const char* key, engine::Quat& out);
    // The member when it is present and of the given kind, else none (with an error line if present).
    const Json* Object(const char* key);
    const Json* Array(const char* key);

    // Reports a member that is present but unusable for a reason of the caller's.
    void Reject(const char* key, std::string_view reason);

    const std::string& where() const { return m_where; }
    int rejected() const { return m_rejected; }

private:
    template <class V>
    bool decode(const char* key, V& out);
    const Json* member(const char* key) const;

    const Json& m_object;
    std::string m_where;
    int m_rejected = 0;
};

// FieldReader's reading over a value of a parsed document (engine/io/json_document.h), for large texts
// read into records without the tree: the usual forms are read in place and any other through the
// value's tree, so the values and the error lines are FieldReader's.
class NodeFieldReader {
public:
    NodeFieldReader(engine::JsonNode object, std::string where);

    bool Int(const char* key, int& out);
    bool Float(const char* key, float& out);
    bool String(const char* key, std::string& out);
    bool Vec3(const char* key, engine::Vec3& out);
    bool Quat(const char* key, engine::Quat& out);
    std::optional<engine::JsonNode> Array(const char* key);

    void Reject(const char* key, std::string_view reason);

    const std::string& where() const { return m_where; }
    int rejected() const { return m_rejected; }

private:
    template <class V>
    bool decode(const char* key, V& out);
    std::optional<engine::JsonNode> member(const char* key) const;

    engine::JsonNode m_object;
    std::string m_where;
    int m_rejected = 0;
};

// Element readers for arrays of plain values; true when usable.
bool ReadInt(const Json& value, int& out);
bool ReadString(const Json& value, std::string& out);

} // namespace game::json
