#pragma once
// The small settings types of the tween library, apart from the service itself, so that the
// library's records can use them without the service's header.

#include "engine/core/inplace_function.h"

#include <cstdint>

namespace engine {

enum class TimeMode : std::uint8_t { Game, Real };

// Completion, update and sequence callbacks: kept inside the motion's record, so that making one
// allocates nothing (see InplaceFunction for the room a lambda's captures have).
using MotionCallback = InplaceFunction<void()>;
enum class Space : std::uint8_t { World, Local };

struct PathOptions {
    int resolution = 10;     // length samples per segment between two points
    bool faceTravel = false; // turn the object to face along its direction of travel
    float lookAhead = 0.0f;  // with faceTravel: aim this fraction of the path ahead (0: the tangent)
};

} // namespace engine
