#pragma once
// The process's resident memory as the operating system counts it, for long runs that must not grow.
// Linux reads /proc/self/statm; elsewhere there is no figure.

#include <cstddef>
#include <optional>

namespace engine {

// Bytes of this process now resident in RAM, or none where the system does not tell.
std::optional<std::size_t> residentMemoryBytes();

} // namespace engine
