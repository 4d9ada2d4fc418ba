#pragma once
// Reading the animation assets' JSON members, in place from the parsed document: a value of the wrong
// type is an error line naming the asset and the member, and the default.

#include "engine/core/log.h"
#include "engine/io/json_document.h"
#include "engine/io/json_node_value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AnimationClip;
}

namespace engine::animation_json {

// A clip from its parsed JSON (a controller may hold its clips inline).
std::shared_ptr<const AnimationClip> readClip(JsonNode root, std::string_view source);

template <class V>
V read(JsonNode object, const char* key, V fallback, std::string_view where) {
    std::optional<JsonNode> member = object.member(key);
    if (!member) return fallback;
    V value{};
    std::string error;
    if (decodeValue(*member, value, error)) return value;
    log::errorf(where, ": \"", key, "\": ", error);
    return fallback;
}

// The member as an array, or none (an error line when it is there but not an array).
inline std::optional<JsonNode> readArray(JsonNode object, const char* key, std::string_view where) {
    std::optional<JsonNode> member = object.member(key);
    if (!member) return std::nullopt;
    if (member->isArray()) return member;
    log::errorf(where, ": \"", key, "\": expected an array, got ", describeJson(member->toJson()));
    return std::nullopt;
}

} // namespace engine::animation_json
