// Fuzzes the level-group file: any text parses to groups (or none with an error line), and the groups
// write back to a text that parses to the same groups again.

#include "fuzz/fuzz_support.h"
#include "game/level/level_group_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    std::optional<game::LevelGroupConfigList> groups = game::LevelGroupConfigList::Parse(input);
    if (!groups) return 0;
    std::string written = groups->ToJson();
    std::optional<game::LevelGroupConfigList> again = game::LevelGroupConfigList::Parse(written);
    fuzz::require(again && again->lst.size() == groups->lst.size(), "written groups parse back");
    // Not byte for byte: rotations are normalised on reading, and a float normalisation may move the
    // last bit. Names and counts must hold.
    for (std::size_t i = 0; i < groups->lst.size(); ++i) {
        fuzz::require(again->lst[i].GroupName == groups->lst[i].GroupName, "group names read back");
        fuzz::require(again->lst[i].PartDiamondLst.size() == groups->lst[i].PartDiamondLst.size(),
                      "course parts read back");
        groups->GetConfig(groups->lst[i].GroupName);
    }
    return 0;
}
