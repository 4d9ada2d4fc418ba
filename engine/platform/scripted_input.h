#pragma once
// Pointer events read from a file, for tests and replays: a JSON array of
// {"t": real seconds since launch, "type": "down" | "move" | "up", "x": pixels, "y": pixels}
// in window pixels with the origin at the bottom left. Between events the pointer stays put.

#include "engine/io/file_system.h"
#include "engine/platform/pointer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptedInput {
public:
    // Larger files are refused before they are read. A recorded session takes some 70 KB a run (a
    // 1,000-run recording is 69 MB); this is some 3,500 runs, read in a few seconds.
    static constexpr std::size_t kMaxInputFileBytes = std::size_t(256) << 20;

    // None, with an error line naming `source`, when the text is not such an array.
    static std::optional<ScriptedInput> parse(std::string_view text, const std::string& source);
    static std::optional<ScriptedInput> load(FileSystem& fs, const std::string& path);
    explicit ScriptedInput(std::vector<PointerEvent> events,
                           std::optional<std::uint32_t> seed = std::nullopt);

    // Applies every event due by `realTime` that has not been applied yet.
    void applyDue(Pointer& pointer, double realTime);
    bool finished() const { return m_next >= m_events.size(); }
    const std::vector<PointerEvent>& events() const { return m_events; }
    // The seed of the session the file recorded, when it says (a first element {"seed": N}).
    std::optional<std::uint32_t> seed() const { return m_seed; }

private:
    std::vector<PointerEvent> m_events;
    std::optional<std::uint32_t> m_seed;
    std::size_t m_next = 0;
};

// Writes events in the same format, so a recorded session can be replayed; with a seed, it comes first as
// {"seed": N}, so a replay draws the same numbers without being told.
std::string formatScriptedInput(const std::vector<PointerEvent>& events,
                                std::optional<std::uint32_t> seed = std::nullopt);

} // namespace engine
