// Reading members of a parsed document in place gives what reading them from the tree gives: the same
// values, the same defaults kept and the same error lines.

#include "game/core/json_fields.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace game::json;

namespace {

// Each value text goes through two readers, one over a parsed tree and one over the document's own
// nodes, and everything they return, leave in the outputs, count as rejected or log has to match.
// A shared template makes the same calls on both and gathers the results in a Read, whose preset
// values show whether a failed call left its output alone.
struct Read {
    bool ok;
    int integer = 7;
    float number = 7;
    std::string text = "default";
    engine::Vec3 vector{7, 7, 7};
    engine::Quat rotation{1, 0, 0, 0};
    bool array = false;
    int rejected = 0;
    std::vector<std::string> errors;
};

template <class Reader>
Read readAll(Reader& r, const char* key) {
    test::LogCapture log;
    Read read{};
    read.ok = r.Int(key, read.integer);
    // The call stands left of ||, as a success further up would otherwise skip it and its output,
    // rejected count and error lines would go uncompared.
    read.ok = r.Float(key, read.number) || read.ok;
    read.ok = r.String(key, read.text) || read.ok;
    read.ok = r.Vec3(key, read.vector) || read.ok;
    read.ok = r.Quat(key, read.rotation) || read.ok;
    // Whether an array was found is compared, not its elements.
    read.array = static_cast<bool>(r.Array(key));
    read.rejected = r.rejected();
    read.errors = log.errors();
    return read;
}

} // namespace

TEST(NodeFieldReader, EveryFormReadsAsFromTheTree) {
    // Several values sit just outside a range: 2147483648 and -2147483649 are one step past a
    // 32-bit int, and 1e39 is past the largest float.
    const char* values[] = {
        "3",
        "-3",
        "3.0",
        "3.5",
        "2147483648",
        "-2147483649",
        "1e39",
        "-0",
        "18446744073709551615",
        R"("text")",
        "true",
        "null",
        "[1, 2, 3]",
        "[1, 2]",
        "[1, 2, 3, 4]",
        "[0, 0, 0, 0]",
        "[1, \"2\", 3]",
        R"({"x": 1, "y": 2, "z": 3})",
        R"({"x": 1, "y": 2})",
        R"({"x": 1, "y": 2, "z": 3, "w": 4})",
        R"({"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068})",
        R"({"x": 1, "y": 2, "z": "3"})",
        R"({"x": 1, "y": 2, "z": 3, "x": 5})",
        R"({"x": 1e39, "y": 0, "z": 0})",
        "[90, 45, 10]",
        "[]",
        "{}",
    };
    for (const char* value : values) {
        // The member ahead of "v" makes both lookups pass over a key that does not match.
        std::string text = std::string(R"({"other": 1, "v": )") + value + "}";
        SCOPED_TRACE(text);
        std::optional<Json> tree = Parse(text, "t");
        std::optional<engine::JsonDocument> document = engine::JsonDocument::parse(text, "t");
        // Both are dereferenced below, so a failed parse has to end the test here.
        ASSERT_TRUE(tree && document);
        for (const char* key : {"v", "absent"}) {
            FieldReader fromTree(*tree, "Rec[1]");
            NodeFieldReader inPlace(document->root(), "Rec[1]");
            Read expected = readAll(fromTree, key), got = readAll(inPlace, key);
            EXPECT_EQ(got.ok, expected.ok);
            EXPECT_EQ(got.integer, expected.integer);
            EXPECT_EQ(got.number, expected.number);
            EXPECT_EQ(got.text, expected.text);
            EXPECT_EQ(got.vector, expected.vector);
            EXPECT_EQ(got.rotation, expected.rotation);
            EXPECT_EQ(got.array, expected.array);
            EXPECT_EQ(got.rejected, expected.rejected);
            EXPECT_EQ(got.errors, expected.errors);
        }
    }
}
