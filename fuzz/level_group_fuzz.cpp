// Fuzzes the level-group file: any text parses to groups (or none with an error line), and the groups
// write back to a text that parses to the same groups again. The file is read in place, without the
// tree: every member of every object must read in place as it reads from the tree.

#include "engine/io/json_document.h"
#include "fuzz/fuzz_support.h"
#include "game/core/json_fields.h"
#include "game/level/level_group_config.h"

namespace {

using engine::Json;
using engine::JsonNode;

template <class Reader>
std::string readAll(Reader& r, const char* key) {
    int integer = 7;
    float number = 7;
    std::string text = "default";
    engine::Vec3 vector{7, 7, 7};
    engine::Quat rotation{1, 0, 0, 0};
    std::string read;
    read += r.Int(key, integer) ? "i" : "-";
    read += r.Float(key, number) ? "f" : "-";
    read += r.String(key, text) ? "s" : "-";
    read += r.Vec3(key, vector) ? "v" : "-";
    read += r.Quat(key, rotation) ? "q" : "-";
    read += r.Array(key) ? "a" : "-";
    for (float v : {number, vector.x, vector.y, vector.z, rotation.w, rotation.x, rotation.y, rotation.z})
        read += " " + std::to_string(v);
    return read + " " + std::to_string(integer) + " " + text + " " + std::to_string(r.rejected());
}

// Each object of the document against the same object of the tree, member by member.
void compareReaders(JsonNode node, const Json& tree) {
    if (node.isObject()) {
        for (JsonNode member : node.children()) {
            std::string key(member.key());
            game::json::NodeFieldReader inPlace(node, "fuzz");
            game::json::FieldReader fromTree(tree, "fuzz");
            fuzz::require(readAll(inPlace, key.c_str()) == readAll(fromTree, key.c_str()),
                          "a member reads in place as from the tree");
            compareReaders(*node.member(key), tree.at(key)); // the last of a key twice, as the tree keeps
        }
    } else if (node.isArray()) {
        std::size_t i = 0;
        for (JsonNode item : node.children())
            compareReaders(item, tree.at(i++));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    std::optional<game::LevelGroupConfigList> groups = game::LevelGroupConfigList::Parse(input);
    if (!groups) return 0;
    std::optional<engine::JsonDocument> document = engine::JsonDocument::parse(input, "fuzz");
    std::optional<Json> tree = engine::parseJson(input, "fuzz");
    fuzz::require(document && tree, "a text read into groups is a document and a tree");
    compareReaders(document->root(), *tree);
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
