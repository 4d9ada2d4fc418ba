// Fuzzes scripted input files: decoding, playing every event, and writing them back in the same format.

#include "engine/platform/scripted_input.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    std::optional<engine::ScriptedInput> script = engine::ScriptedInput::parse(input, "fuzz");
    if (!script) return 0;
    engine::Pointer pointer;
    script->applyDue(pointer, 1e300);
    fuzz::require(script->finished(), "every event is due at the end of time");
    std::string written = engine::formatScriptedInput(script->events());
    std::optional<engine::ScriptedInput> again = engine::ScriptedInput::parse(written, "fuzz");
    fuzz::require(again && again->events().size() == script->events().size(),
                  "written events read back, all of them");
    return 0;
}
