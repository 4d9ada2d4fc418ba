#pragma once
// A source of pointer events besides the display and a script, such as a bot that plays through the
// pointer. The engine asks it once per frame in the input step, after the display's and the script's
// events, and applies what it hands back to the primary pointer, so its events are recorded and replayed
// like a person's.

#include "engine/platform/pointer.h"

#include <vector>

namespace engine {

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Appends the events to apply in this frame, in order; the engine stamps them with `realTime`, the
    // real seconds since launch of this frame. `pointer` is the state before them.
    virtual void emit(double realTime, const Pointer& pointer, std::vector<PointerEvent>& out) = 0;
};

} // namespace engine
