// Fuzzes the JSON helpers: parsing, the typed readers on every member, describing and writing back.
// Every text the engine reads must read as nlohmann's own parser reads it, type for type and bit for bit
// (the engine reads through a faster parser where it is built), as a tree and as a flat document alike,
// and must be valid UTF-8 nested no deeper than the cap. Every value of the document must decode in place
// as its tree decodes, to the bit, with the same reason when it does not.

#include "engine/io/json.h"
#include "engine/io/json_document.h"
#include "engine/io/json_node_value.h"
#include "engine/io/json_value.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum class Kind { A, B };

void readAs(const engine::Json& value, const engine::EnumTables& enums) {
    engine::readValue<bool>(value, false, "fuzz");
    engine::readValue<int>(value, 0, "fuzz");
    engine::readValue<std::int64_t>(value, 0, "fuzz");
    engine::readValue<float>(value, 0.0f, "fuzz");
    engine::readValue<double>(value, 0.0, "fuzz");
    engine::readValue<std::string>(value, {}, "fuzz");
    engine::readValue<engine::Vec2>(value, {}, "fuzz");
    engine::readValue<engine::Vec3>(value, {}, "fuzz");
    engine::readValue<engine::Vec4>(value, {}, "fuzz");
    engine::readValue<engine::Color>(value, {}, "fuzz");
    engine::readValue<engine::Quat>(value, {}, "fuzz");
    engine::readValue<std::vector<int>>(value, {}, "fuzz");
    engine::readValue<std::vector<engine::Vec3>>(value, {}, "fuzz");
    engine::readValue<Kind>(value, Kind::A, "fuzz", &enums);
    engine::describeJson(value);
}

template <class V>
bool sameBits(const V& a, const V& b) {
    if constexpr (std::is_same_v<V, std::string>) {
        return a == b;
    } else if constexpr (engine::IsStdVector<V>::value) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) { return sameBits(x, y); });
    } else {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
}

template <class V>
void decodesAsTheTree(engine::JsonNode node, const engine::Json& tree, const engine::EnumTables& enums) {
    V inPlace{}, fromTree{};
    std::string inPlaceError, treeError;
    bool read = engine::decodeValue(node, inPlace, inPlaceError, &enums);
    bool readTree = engine::decodeValue(tree, fromTree, treeError, &enums);
    fuzz::require(read == readTree, "a value decodes in place when its tree decodes");
    fuzz::require(sameBits(inPlace, fromTree), "a value decodes in place to the tree's value");
    fuzz::require(inPlaceError == treeError, "a value that does not decode gives the tree's reason");
}

// Each value of the document, and what it holds, decoded as every type in place and from its tree.
void decodeEveryValue(engine::JsonNode node, const engine::EnumTables& enums) {
    engine::Json tree = node.toJson();
    decodesAsTheTree<bool>(node, tree, enums);
    decodesAsTheTree<int>(node, tree, enums);
    decodesAsTheTree<std::int64_t>(node, tree, enums);
    decodesAsTheTree<float>(node, tree, enums);
    decodesAsTheTree<double>(node, tree, enums);
    decodesAsTheTree<std::string>(node, tree, enums);
    decodesAsTheTree<engine::Vec2>(node, tree, enums);
    decodesAsTheTree<engine::Vec3>(node, tree, enums);
    decodesAsTheTree<engine::Vec4>(node, tree, enums);
    decodesAsTheTree<engine::Color>(node, tree, enums);
    decodesAsTheTree<engine::Quat>(node, tree, enums);
    decodesAsTheTree<std::vector<int>>(node, tree, enums);
    decodesAsTheTree<std::vector<std::string>>(node, tree, enums);
    decodesAsTheTree<std::vector<engine::Vec3>>(node, tree, enums);
    decodesAsTheTree<Kind>(node, tree, enums);
    decodesAsTheTree<std::vector<Kind>>(node, tree, enums);
    for (engine::JsonNode child : node.children())
        decodeEveryValue(child, enums);
}

// Equal in kind as well as value: nlohmann's == takes 1 and 1u and 1.0 (and 0.0 and -0.0) for equals.
template <class J>
bool sameTree(const J& a, const J& b) {
    if (a.type() != b.type()) return false;
    if (a.is_number_float()) {
        double x = a.template get<double>(), y = b.template get<double>();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameTree(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !sameTree(x.value(), y.value())) return false;
        return true;
    }
    return a == b;
}

// nlohmann's own reading of the text, or none when it refuses it.
template <class J>
std::optional<J> nlohmannReading(std::string_view input) {
    J value = J::parse(input, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// The deepest nesting of brackets outside strings.
int depthOf(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    static const engine::EnumTables enums = [] {
        engine::EnumTables t;
        t.define<Kind>({{"A", Kind::A}, {"B", Kind::B}});
        return t;
    }();
    std::optional<engine::Json> json = engine::parseJson(input, "fuzz");
    std::optional<engine::OrderedJson> ordered = engine::parseOrderedJson(input, "fuzz");
    fuzz::require(json.has_value() == ordered.has_value(), "plain and ordered readings agree on acceptance");
    std::optional<engine::JsonDocument> document = engine::JsonDocument::parse(input, "fuzz");
    fuzz::require(json.has_value() == document.has_value(), "tree and document agree on acceptance");
    if (!json) return 0;
    fuzz::require(engine::isValidUtf8(input), "only valid UTF-8 is read");
    fuzz::require(depthOf(input) <= engine::kMaxJsonDepth, "nothing deeper than the cap is read");
    fuzz::require(sameTree(document->root().toJson(), *json), "the document holds the tree's values");
    std::optional<engine::Json> theirs = nlohmannReading<engine::Json>(input);
    fuzz::require(theirs && sameTree(*json, *theirs), "the text reads as nlohmann reads it");
    std::optional<engine::OrderedJson> theirsOrdered = nlohmannReading<engine::OrderedJson>(input);
    fuzz::require(theirsOrdered && sameTree(*ordered, *theirsOrdered), "member order as nlohmann keeps it");
    decodeEveryValue(document->root(), enums);
    readAs(*json, enums);
    if (json->is_structured())
        for (const auto& item : *json)
            readAs(item, enums);
    if (json->is_object())
        for (const auto& [key, item] : json->items())
            engine::readMember<float>(*json, key, 0.0f, "fuzz");
    std::optional<std::string> written = engine::writeJson(*json, "fuzz");
    fuzz::require(written.has_value(), "parsed JSON can be written");
    std::optional<engine::Json> again = engine::parseJson(*written, "fuzz");
    fuzz::require(again && *again == *json, "written JSON parses back to the same value");
    return 0;
}
