// The flat JSON document: the values, kinds and error lines of parseJson, members found as the tree
// finds them, and a stop request honoured.

#include "engine/core/stop_request.h"
#include "engine/io/json_document.h"
#include "tests/support/log_capture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each value's kind and value, depth first (nlohmann's == takes 1, 1u and 1.0 for equals).
std::string kinds(const Json& value) {
    // type_name() says "number" for every numeric kind, so unsigned values get a name of their
    // own: 7 gives "unsigned 7;" and -7 gives "number -7;".
    std::string out = value.is_number_unsigned() ? "unsigned" : value.type_name();
    // The sign bit separates -0.0 from 0.0, which compare equal.
    if (value.is_number_float()) out += std::signbit(value.get<double>()) ? "-" : "+";
    if (value.is_structured())
        for (const auto& item : value)
            out += " " + kinds(item);
    // The loop above visits values without their keys; the dump is what brings keys and their
    // order into the comparison.
    return out + " " + value.dump() + ";";
}

} // namespace

// Each text goes through the tree parser first and then through the document parser under the same
// limits. Acceptance, logged errors and values must agree, so parseJson serves as the reference
// and no expected results are written out here.
TEST(JsonDocument, ReadsEveryTextAsParseJsonWithTheSameErrorLines) {
    const std::string cases[] = {
        "[]",
        "{}",
        "-0",
        "[-0, 0, -0.0, 7, -7, 2.5e-3, 18446744073709551615, 18446744073709551616, -9223372036854775809]",
        R"({"z": 1, "a": [{"k": "v"}, {"k": "w"}], "m": {"n": {"o": [[], {}]}}, "": "empty key"})",
        R"({"s": "\u00e9\ud83d\udc38\n\u0000", "t": true, "f": false, "n": null})",
        R"({"level": 3, "level": 99})",
        R"({"a": {"b": 1, "b": 2}, "a": 3})",
        "\xef\xbb\xbf[1]",
        // refused, each with parseJson's line
        "{\n  \"a\": [1,, 2]\n}",
        "[1e400]",
        "",
        "\"\xc0\xaf\"",
        std::string(65, '[') + std::string(65, ']'),
        "{\"a\": {\"b\": {}}}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        JsonLimits limits;
        // Only the last case gets the lower cap: its three nested objects exceed 2. The prefix
        // does not match the earlier text that starts with "a" and "b", because there a number
        // follows "b".
        if (text.rfind("{\"a\": {\"b\": {}", 0) == 0) limits.maxDepth = 2;
        test::LogCapture treeLog;
        std::optional<Json> tree = parseJson(text, "Cfg/T", limits);
        std::vector<std::string> treeLines = treeLog.errors();
        // The tree's lines were copied out before this, so what the log holds after the next parse
        // comes from the document alone.
        treeLog.clear();
        std::optional<JsonDocument> document = JsonDocument::parse(text, "Cfg/T", limits);
        EXPECT_EQ(treeLog.errors(), treeLines);
        ASSERT_EQ(document.has_value(), tree.has_value());
        // Both refused the text, so there is no value to compare and neither optional may be
        // dereferenced.
        if (!tree) continue;
        EXPECT_EQ(kinds(document->root().toJson()), kinds(*tree));
        // The other way in: a document built from a finished tree must give that tree back
        // unchanged.
        EXPECT_EQ(kinds(JsonDocument::of(*tree).root().toJson()), kinds(*tree));
        EXPECT_STREQ(document->root().typeName(), tree->type_name());
        EXPECT_EQ(document->root().isNumber(), tree->is_number());
        if (tree->is_number()) {
            EXPECT_EQ(document->root().number(), tree->get<double>());
        }
    }
    test::LogCapture log;
    // 200 spaces and two brackets make 202 bytes of valid JSON, so only the size can be the reason
    // for the refusal.
    EXPECT_FALSE(JsonDocument::parse("[" + std::string(200, ' ') + "]", "Cfg/Big", {.maxBytes = 100}));
    EXPECT_TRUE(log.hasError("Cfg/Big: 202 bytes, more than the 100 bytes"));
}

TEST(JsonDocument, MembersAndElementsInOrderAndTheLastOfAKeyTwiceCounts) {
    // The first text repeats "b", as an array and then as an object; the second has it once. The
    // flag below picks the expectations that differ.
    for (const char* text : {R"({"b": [1, {"x": 2}, "three"], "a": 2, "b": {"c": 3}})",
                             R"({"b": [1, {"x": 2}, "three"], "a": 2})"}) {
        SCOPED_TRACE(text);
        test::LogCapture log;
        std::optional<JsonDocument> document = JsonDocument::parse(text, "t");
        ASSERT_TRUE(document);
        JsonNode root = document->root();
        std::vector<std::string> keys;
        for (JsonNode member : root.children())
            keys.emplace_back(member.key());
        bool twice = std::string(text).find("\"b\": {") != std::string::npos;
        // At least two, not exactly two: for a repeated key this loop leaves open whether the
        // overridden entry is still listed among the children.
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(keys[0], "b") << "members in the text's order";
        EXPECT_EQ(keys[1], "a");
        ASSERT_TRUE(root.member("b"));
        EXPECT_STREQ(root.member("b")->typeName(), twice ? "object" : "array");
        EXPECT_EQ(root.member("a")->unsignedInteger(), 2u);
        EXPECT_FALSE(root.member("c"));
        // Asking a node that is not an object for a member gives an empty result, so lookups can
        // be chained without checking the kind first.
        EXPECT_FALSE(root.member("a")->member("a")) << "a number has no members";
        if (!twice) {
            JsonNode list = *root.member("b");
            ASSERT_EQ(list.size(), 3u);
            std::vector<std::string> items;
            for (JsonNode item : list.children())
                items.push_back(item.typeName());
            EXPECT_EQ(items, (std::vector<std::string>{"number", "object", "string"}));
            // Elements are reached by stepping the iterator: one step from the start is {"x": 2},
            // two steps is "three".
            EXPECT_EQ((*++list.children().begin()).member("x")->number(), 2.0);
            EXPECT_EQ((*++ ++list.children().begin()).string(), "three");
        }
        // The repeated key costs one error line, yet the parse succeeds.
        EXPECT_EQ(log.errors().size(), twice ? 1u : 0u);
    }
    // Read through the tree ("-0" is left to nlohmann), members keep the text's order as well.
    std::optional<JsonDocument> throughTree = JsonDocument::parse(R"({"b": -0, "a": 1, "b": 2})", "t");
    ASSERT_TRUE(throughTree);
    std::vector<std::string> keys;
    for (JsonNode member : throughTree->root().children())
        keys.emplace_back(member.key());
    // Here the list is exact: "b" appears once, in its first place, although its value is the
    // later 2.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(throughTree->root().member("b")->unsignedInteger(), 2u);
}

// The text is long so that the reader still has work left when it looks for the request. The
// second parse of the same text succeeds, which shows that the request, not the text, caused the
// refusal.
TEST(JsonDocument, AStopRequestEndsTheReading) {
    std::string text = "[";
    for (int i = 0; i < 100000; ++i)
        text += std::string(i ? "," : "") + "{\"a\":1}";
    text += "]";
    requestStop();
    test::LogCapture log;
    EXPECT_FALSE(JsonDocument::parse(text, "long"));
    // Left set, the request would stop the second parse as well.
    clearStopRequest();
    EXPECT_TRUE(log.hasError("long: reading stopped"));
    std::optional<JsonDocument> document = JsonDocument::parse(text, "long");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->root().size(), 100000u);
}
