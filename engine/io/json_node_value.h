#pragma once
// Typed values read from a parsed document's nodes (engine/io/json_document.h) as decodeValue reads them
// from the tree (engine/io/json_value.h): the usual forms in place; anything else, and every value that
// does not decode, through the node's tree, so the values and the reasons are the tree's own. For texts
// read once into objects (templates, clips, the level file), where making the tree costs several times
// the parse.

#include "engine/io/json_document.h"
#include "engine/io/json_value.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// The usual forms, as decodeJson reads them: true with `out` set, false (and `out` untouched) for
// anything else, which is for the tree to read.
bool decodeInPlace(JsonNode j, bool& out);
bool decodeInPlace(JsonNode j, int& out);
bool decodeInPlace(JsonNode j, std::int64_t& out);
bool decodeInPlace(JsonNode j, float& out);
bool decodeInPlace(JsonNode j, double& out);
bool decodeInPlace(JsonNode j, std::string& out);
bool decodeInPlace(JsonNode j, Vec2& out);
bool decodeInPlace(JsonNode j, Vec3& out);
bool decodeInPlace(JsonNode j, Vec4& out);
bool decodeInPlace(JsonNode j, Color& out);
bool decodeInPlace(JsonNode j, Quat& out);

// decodeValue of the node's tree, which is made only when the value is not of a usual form.
template <class V>
bool decodeValue(JsonNode j, V& out, std::string& error, const EnumTables* enums = nullptr) {
    if constexpr (std::is_enum_v<V>) {
        const EnumNames* names = enums ? enums->find<V>() : nullptr;
        if (names && j.isString())
            if (const std::int64_t* value = names->valueOf(j.string())) {
                out = static_cast<V>(*value);
                return true;
            }
    } else if constexpr (IsStdVector<V>::value) {
        if (j.isArray()) {
            V items;
            items.reserve(j.size());
            bool usual = true;
            for (JsonNode item : j.children()) {
                typename V::value_type value{};
                std::string ignored; // the tree gives the reason
                usual = decodeValue(item, value, ignored, enums);
                if (!usual) break;
                items.push_back(std::move(value));
            }
            if (usual) {
                out = std::move(items);
                return true;
            }
        }
    } else {
        if (decodeInPlace(j, out)) return true;
    }
    return decodeValue(j.toJson(), out, error, enums);
}

} // namespace engine
