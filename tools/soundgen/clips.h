// The game's sound clips by name: what each is meant to sound like, and its synthesis.
// The names are those the game plays from the "Sound/" resource folder.
#pragma once

#include "tools/soundgen/synth.h"

#include <optional>
#include <span>
#include <string_view>

namespace soundgen {

struct ClipInfo {
    std::string_view name;
    std::string_view sound; // what a listener hears, for the asset docs and --list
};

// Every clip, in a fixed order.
std::span<const ClipInfo> clipCatalogue();

// The finished samples of the clip `name` (kSampleRate, mono), the same on every run; none for an
// unknown name.
std::optional<Samples> synthesise(std::string_view name);

} // namespace soundgen
