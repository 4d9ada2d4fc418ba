#pragma once
// Shared by the fuzz targets: the input as text, error lines kept off stderr (the readers are fed
// millions of bad inputs), and a check that aborts so libFuzzer records the input as a finding.

#include "engine/core/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::log::setStderrTraces(false);
        engine::log::setStderrErrors(false);
        return true;
    }();
    (void)quiet;
    return {reinterpret_cast<const char*>(data), size};
}

// A property every accepted input must have; failing it is a finding like a crash.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
