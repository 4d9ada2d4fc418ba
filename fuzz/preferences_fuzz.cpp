// Fuzzes the stored preferences file: any bytes found on disk load (or are kept aside) without a
// crash, and whatever loaded saves and reloads as it was.

#include "engine/io/preferences.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/power_cut_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    test::PowerCutFileSystem fs;
    fs.putDurable("data/prefs.json", std::string(input));
    engine::Preferences prefs(fs, "data");
    if (!prefs.setAsidePath().empty()) {
        std::string kept;
        fuzz::require(fs.readFile(prefs.setAsidePath(), kept).ok() && kept == input,
                      "an unusable file is kept byte for byte");
        return 0;
    }
    prefs.setInt("fuzz", 1);
    fuzz::require(prefs.save(), "a loaded store saves");
    engine::Preferences reloaded(fs, "data");
    fuzz::require(reloaded.setAsidePath().empty() && reloaded.getInt("fuzz") == 1,
                  "what we write reads back");
    return 0;
}
