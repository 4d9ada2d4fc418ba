// Fuzzes the player's saved record: any stored text gives a usable record, and that record writes and
// reads back complete and equal.

#include "fuzz/fuzz_support.h"
#include "game/core/game_data.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    game::GameDataReading reading = game::GameDataFromJson(input);
    const game::GameData& record = reading.data;
    fuzz::require(record.level >= 1, "level at least 1");
    const auto& owned = record.SkinUnLockLst;
    fuzz::require(std::find(owned.begin(), owned.end(), 0) != owned.end(), "skin 0 owned");
    fuzz::require(std::find(owned.begin(), owned.end(), record.SkinIndex) != owned.end(),
                  "the selected skin is owned");
    game::GameDataReading again = game::GameDataFromJson(game::GameDataToJson(record));
    fuzz::require(again.outcome == game::GameDataReading::Outcome::Complete && again.data == record,
                  "a record read back as written");
    return 0;
}
