// Fuzzes the data tables: the same text read as the mapping table and as each table the game knows.

#include "fuzz/fuzz_support.h"
#include "game/level/table_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(fuzz::text(data, size));
    game::ParseMappingTable(input);
    game::ParseTableList<game::LevelTable>(input, "LevelTable");
    game::ParseTableList<game::ParamTable>(input, "ParamTable");
    game::ParseTableList<game::TeamTable>(input, "TeamTable");
    return 0;
}
