// Typed values read in place from a document's nodes: every form, usual or not, and every fault decodes
// as it does from the tree, to the bit and with the same reason.

#include "engine/io/json_node_value.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The values start at 1, so the 0 of a value-initialised Fruit is neither of them, and the numbers
// 2 and 3 in the cases are one listed and one unlisted value.
enum class Fruit { Apple = 1, Pear = 2 };

// Turns a value into comparable bytes, because == would let 0.0 pass for -0.0. Strings and vectors
// are handled apart since their own bytes hold pointers and sizes rather than contents.
template <class V>
std::string bitsOf(const V& v) {
    if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (IsStdVector<V>::value) {
        std::string out;
        // The bar closes each item, so ["a", "b"] gives "a|b|" and cannot be confused with ["ab"],
        // which gives "ab|".
        for (const auto& item : v)
            out += bitsOf(item) + "|";
        return out;
    } else {
        return std::string(reinterpret_cast<const char*>(&v), sizeof(V));
    }
}

// What decodeValue gives for `node` and for its tree: whether it decoded, the value's bits, the reason.
template <class V>
void expectTheTreesDecoding(JsonNode node, const EnumTables& enums, const char* type) {
    SCOPED_TRACE(type);
    // Both start from the same zero or empty value. When decoding fails, a half-written result on
    // one side only would show up as different bits.
    V inPlace{}, fromTree{};
    std::string error, treeError;
    bool read = decodeValue(node, inPlace, error, &enums);
    bool readTree = decodeValue(node.toJson(), fromTree, treeError, &enums);
    EXPECT_EQ(read, readTree);
    EXPECT_EQ(bitsOf(inPlace), bitsOf(fromTree));
    EXPECT_EQ(error, treeError);
}

} // namespace

TEST(JsonNodeValue, EveryFormDecodesAsFromTheTree) {
    EnumTables enums;
    enums.define<Fruit>({{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}});
    // The numbers sit on the edges of the types: 2147483647 is the largest int and 2147483648 one
    // too many, while 1e39 is beyond float but fits double. The rest give each structured type its
    // accepted forms beside short, long and mistyped ones.
    const char* cases[] = {
        "true", "0", "7", "-7", "2147483647", "2147483648", "-2147483649", "18446744073709551615",
        "-9223372036854775808", "3.0", "3.5", "-0.0", "1e39", "-1e39", "1e308", "\"text\"", "\"\"", "null",
        // vectors and colours, as arrays and objects, whole and short
        "[1, 2]", "[1, 2, 3]", "[1, 2, 3, 4]", "[1, 2, 3, 4, 5]", "[1, \"2\", 3]", "[1e39, 0, 0]", "[]",
        R"({"x": 1, "y": 2, "z": 3})", R"({"x": 1, "y": 2})", R"({"x": 1, "y": 2, "z": 3, "w": 4})",
        R"({"x": 1, "x": 5, "y": 2, "z": 3})", R"({"x": 1, "y": "2", "z": 3})",
        R"({"r": 1, "g": 0.5, "b": 0})", R"({"r": 1, "g": 0.5, "b": 0, "a": 0.25})", R"({"r": 1, "g": 0.5})",
        "\"#FF8000\"", "\"#ff800040\"", "\"#FF80\"", "\"#GG8000\"", "\"FF8000\"",
        // rotations: Euler degrees, quaternions, one of zero length
        "[0, 90, 0]", "[0, 0, 0, 1]", "[0, 0, 0, 0]", R"({"x": 0, "y": 0, "z": 0, "w": 2})", R"({"w": 1})",
        // lists and enumerations
        "[1, 2, 3.0]", "[[1, 2, 3], [4, 5, 6]]", "[[1, 2, 3], [4, 5]]", "[\"a\", \"b\"]", "\"Pear\"",
        "\"Plum\"", "2", "3", "[\"Apple\", 2]", "[\"Apple\", \"Plum\"]", "{}"};
    // Every text is tried as every type, so a form meant for one type also checks how the others
    // refuse it, down to the wording of the reason.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::optional<JsonDocument> document = JsonDocument::parse(text, "t");
        // Every case is well-formed JSON, even the one with "x" twice; whatever fails after this
        // point fails in decoding.
        ASSERT_TRUE(document);
        JsonNode node = document->root();
        expectTheTreesDecoding<bool>(node, enums, "bool");
        expectTheTreesDecoding<int>(node, enums, "int");
        expectTheTreesDecoding<std::int64_t>(node, enums, "int64");
        expectTheTreesDecoding<float>(node, enums, "float");
        expectTheTreesDecoding<double>(node, enums, "double");
        expectTheTreesDecoding<std::string>(node, enums, "string");
        expectTheTreesDecoding<Vec2>(node, enums, "Vec2");
        expectTheTreesDecoding<Vec3>(node, enums, "Vec3");
        expectTheTreesDecoding<Vec4>(node, enums, "Vec4");
        expectTheTreesDecoding<Color>(node, enums, "Color");
        expectTheTreesDecoding<Quat>(node, enums, "Quat");
        expectTheTreesDecoding<std::vector<int>>(node, enums, "vector<int>");
        expectTheTreesDecoding<std::vector<std::string>>(node, enums, "vector<string>");
        expectTheTreesDecoding<std::vector<Vec3>>(node, enums, "vector<Vec3>");
        expectTheTreesDecoding<Fruit>(node, enums, "enum");
        expectTheTreesDecoding<std::vector<Fruit>>(node, enums, "vector<enum>");
    }
}

// Element 0 is a good int and element 1 is not. The list still holding its 9 shows that elements
// are not stored into the target one by one as they decode. The reason counts elements from 0.
TEST(JsonNodeValue, AValueThatDoesNotDecodeLeavesTheOldOne) {
    std::optional<JsonDocument> document = JsonDocument::parse(R"([1, "x"])", "t");
    ASSERT_TRUE(document);
    std::vector<int> list{9};
    std::string error;
    EXPECT_FALSE(decodeValue(document->root(), list, error));
    EXPECT_EQ(list, std::vector<int>{9});
    EXPECT_EQ(error, R"(element 1: expected an int, got string "x")");
}
