#pragma once
// A marker component: templates name it on objects that scenery tools treat as falling with gravity.
// It has no fields and no behaviour of its own.

#include "engine/core/component.h"

namespace game {

class GravityController : public engine::Component {};

} // namespace game
