#pragma once
// The process's memory as the system and the allocator count it, for long runs that must not grow.
// Resident memory reads /proc/self/statm on Linux; the heap in use asks AddressSanitizer's allocator in
// a sanitized build (its quarantine of freed blocks is not counted) and glibc's malloc otherwise.
// Elsewhere there is no figure.

#include <cstddef>
#include <optional>

namespace engine {

// Bytes of this process now resident in RAM, or none where the system does not tell.
std::optional<std::size_t> residentMemoryBytes();
// Bytes of heap blocks now allocated and not yet freed, or none where the allocator does not tell.
std::optional<std::size_t> heapInUseBytes();

} // namespace engine
