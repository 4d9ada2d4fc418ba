#pragma once
// Reading the animation assets' JSON members: a value of the wrong type is an error line naming
// the asset and the member, and the default.

#include "engine/core/log.h"
#include "engine/io/json_value.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AnimationClip;
}

namespace engine::animation_json {

// A clip from its parsed JSON (a controller may hold its clips inline).
std::shared_ptr<const AnimationClip> readClip(const Json& root, std::string_view source);

template <class V>
V read(const Json& object, const char* key, V fallback, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    V value{};
    std::string error;
    if (decodeJson(*it, value, error)) return value;
    log::errorf(where, ": \"", key, "\": ", error);
    return fallback;
}

// The member as an array, or none (an error line when it is there but not an array).
inline const Json* readArray(const Json& object, const char* key, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (it->is_array()) return &*it;
    log::errorf(where, ": \"", key, "\": expected an array, got ", describeJson(*it));
    return nullptr;
}

} // namespace engine::animation_json
