// JSON parsing without exceptions, typed readers with defaults, enums, ordered writing and records.

#include "engine/core/stop_request.h"
#include "engine/io/json_value.h"
#include "tests/support/log_capture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

TEST(JsonParse, MalformedTextIsOneErrorLineWithSourceAndPlace) {
    test::LogCapture log;
    EXPECT_FALSE(parseJson("{\n  \"a\": [1,, 2]\n}", "Cfg/ParamTable"));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.hasError("Cfg/ParamTable"));
    EXPECT_TRUE(log.hasError("line 2")) << log.errors()[0];
    // 1e400 is well-formed but larger than any double; it is refused instead of becoming infinity.
    EXPECT_FALSE(parseJson("[1e400]", "overflow"));
    EXPECT_TRUE(log.hasError("overflow: JSON does not parse"));
}

TEST(JsonParse, DepthIsCapped) {
    // nested(3) gives "[[[]]]", so the argument is exactly the depth reached.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The default cap is inclusive: 64 levels pass and 65 do not.
    EXPECT_TRUE(parseJson(nested(64), "deep"));
    test::LogCapture log;
    EXPECT_FALSE(parseJson(nested(65), "deep"));
    EXPECT_FALSE(parseJson(nested(100000), "deep"));
    EXPECT_TRUE(log.hasError("deeper than 64"));
    // Brackets inside a string do not count, even after an escaped quote, which must not be taken
    // for the string's end. The real depth is 1.
    EXPECT_TRUE(parseJson("{\"s\": \"[[[[[[[[[[\\\"[[[[\"}", "brackets in strings", {.maxDepth = 2}));
    // Three objects inside one another against a cap of 2; the innermost counts although it is
    // empty.
    EXPECT_FALSE(parseJson("{\"a\": {\"b\": {}}}", "custom cap", {.maxDepth = 2}));
}

TEST(JsonParse, InvalidUtf8IsRefused) {
    // The first case is a byte that no UTF-8 text contains, the second a lead byte whose
    // continuation is missing.
    const std::string cases[] = {
        "\"\xff\"",
        "\"\xc3\"",
        "\"\xc0\xaf\"" /* overlong */,
        "\"\xed\xa0\x80\"" /* surrogate */,
        "\"\xf4\x90\x80\x80\"" /* above U+10FFFF */,
    };
    for (const std::string& text : cases) {
        test::LogCapture log;
        EXPECT_FALSE(parseJson(text, "t"));
        EXPECT_TRUE(log.hasError("invalid UTF-8"));
    }
    // Valid sequences of two, three and four bytes pass.
    EXPECT_TRUE(parseJson("\"grenouille \xc3\xa9 \xe9\x9d\x92\xe8\x9b\x99 \xf0\x9f\x90\xb8\"", "t"));
}

TEST(JsonValues, WrongTypesAndBadNumbersGiveTheDefaultWithAnErrorLine) {
    // Parsed by nlohmann directly, so the test depends on the typed readers alone. The values
    // probe their limits: 3000000000 is too large for int but fine for float, 1e300 is too large
    // for float as well, and 3.0 counts as an int because it has no fraction while 2.5 does not.
    const Json table = Json::parse(R"({
        "int": 5, "float": 2.5, "huge": 1e300, "big": 3000000000, "frac": 2.5, "whole": 3.0,
        "str": "x", "bool": true, "arr": [1, 2], "obj": {"x": 1}, "null": null
    })");
    // The flags say which of the four readers accept the member; a false one means the default is
    // returned and one error line is logged.
    struct Case {
        const char* key;
        bool intOk, floatOk, boolOk, stringOk;
    };
    const Case cases[] = {
        {"int", true, true, false, false},    {"float", false, true, false, false},
        {"huge", false, false, false, false}, {"big", false, true, false, false},
        {"frac", false, true, false, false},  {"whole", true, true, false, false},
        {"str", false, false, false, true},   {"bool", false, false, true, false},
        {"arr", false, false, false, false},  {"obj", false, false, false, false},
        {"null", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::LogCapture log;
        // The defaults are values that the table does not hold, so getting one back means the read
        // was refused. For bool the default is false and the only bool stored is true, so the
        // result itself equals the flag.
        EXPECT_EQ(readMember(table, c.key, -1, "Cfg/T") != -1, c.intOk);
        EXPECT_EQ(readMember(table, c.key, -1.0f, "Cfg/T") != -1.0f, c.floatOk);
        EXPECT_EQ(readMember(table, c.key, false, "Cfg/T"), c.boolOk);
        EXPECT_EQ(readMember(table, c.key, std::string("?"), "Cfg/T") != "?", c.stringOk);
        // Each refusal adds one line: "int" is refused as bool and as string, which makes 2, and
        // "arr" by all four readers, which makes 4.
        int wrong = !c.intOk + !c.floatOk + !c.boolOk + !c.stringOk;
        ASSERT_EQ(log.errors().size(), static_cast<std::size_t>(wrong));
        if (wrong) {
            EXPECT_TRUE(log.hasError(std::string("Cfg/T: \"") + c.key + "\": expected"));
        }
    }
    test::LogCapture log;
    EXPECT_EQ(readMember(table, "absent", 7, "Cfg/T"), 7);
    EXPECT_TRUE(log.errors().empty()) << "an absent member is not an error";
    // The default is 0 here, so the 3 must come from the member 3.0.
    EXPECT_EQ(readMember(table, "whole", 0, "Cfg/T"), 3);
}

// JSON text cannot spell NaN or infinity, so these values are built directly. The target keeps its
// old value after a refusal.
TEST(JsonValues, NumbersBuiltInCodeThatAreNotFiniteAreRefused) {
    std::string error;
    float f = 1;
    EXPECT_FALSE(decodeJson(Json(std::nan("")), f, error));
    EXPECT_FALSE(decodeJson(Json(INFINITY), f, error));
    EXPECT_EQ(f, 1);
    int i = 1;
    EXPECT_FALSE(decodeJson(Json(INFINITY), i, error));
    // The range of int is not symmetric: -2147483648.0 is accepted below, while 2147483648.0 is
    // one above the largest int and refused.
    EXPECT_FALSE(decodeJson(Json(-3e9), i, error));
    EXPECT_TRUE(decodeJson(Json(-2147483648.0), i, error));
    EXPECT_EQ(i, -2147483648);
    EXPECT_FALSE(decodeJson(Json(2147483648.0), i, error));
}

TEST(JsonValues, VectorsColoursAndRotationsInTheirForms) {
    // No text here contains -9, so a result of Vec3(-9) can only be the default.
    auto vec3 = [](const char* text) { return readValue(Json::parse(text), Vec3(-9), "v"); };
    EXPECT_EQ(vec3("[1, 2, 3]"), Vec3(1, 2, 3));
    EXPECT_EQ(vec3(R"({"x": 1, "y": 2, "z": 3})"), Vec3(1, 2, 3));
    EXPECT_EQ(readValue(Json::parse("[1, 2]"), Vec2(0), "v"), Vec2(1, 2));
    EXPECT_EQ(readValue(Json::parse("[1, 2, 3, 4]"), Vec4(0), "v"), Vec4(1, 2, 3, 4));

    // The default has alpha 0, so the alpha of 1 expected for colours that give none must come
    // from the reader.
    auto color = [](const char* text) { return readValue(Json::parse(text), Color{0, 0, 0, 0}, "c"); };
    EXPECT_EQ(color("[1, 0.5, 0]"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(color(R"({"r": 1, "g": 0, "b": 0, "a": 0.5})"), (Color{1, 0, 0, 0.5f}));
    // The last pair of digits is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_EQ(color("\"#FF000080\""), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(color("\"#00ff00\""), (Color{0, 1, 0, 1}));

    // Three numbers are Euler angles in degrees, four are a quaternion as x, y, z, w. Both texts
    // describe a quarter turn about y, since 0.7071068 is the sine and cosine of 45 degrees, so
    // both must turn forward to +x.
    Quat euler = readValue(Json::parse("[0, 90, 0]"), identityQuat(), "q");
    EXPECT_TRUE(approximately(forward(euler), Vec3(1, 0, 0)));
    Quat xyzw = readValue(Json::parse("[0, 0.7071068, 0, 0.7071068]"), identityQuat(), "q");
    EXPECT_TRUE(approximately(forward(xyzw), Vec3(1, 0, 0)));
    // The length of (0, 2, 0, 2) is about 2.83; the reader scales the quaternion to unit length.
    Quat unnormalised = readValue(Json::parse(R"({"x": 0, "y": 2, "z": 0, "w": 2})"), identityQuat(), "q");
    EXPECT_NEAR(glm::length(unnormalised), 1.0f, 1e-6f);

    // In turn: too few numbers, a string among them, no "z", text instead of a list, and too many
    // numbers. Each costs exactly one line.
    const char* bad[] = {"[1, 2]", "[1, \"2\", 3]", "{\"x\": 1, \"y\": 2}", "\"1,2,3\"", "[1, 2, 3, 4, 5]"};
    for (const char* text : bad) {
        test::LogCapture log;
        EXPECT_EQ(vec3(text), Vec3(-9)) << text;
        EXPECT_EQ(log.errors().size(), 1u);
    }
    // Five digits where six or eight are needed, letters that are not hexadecimal, too few
    // numbers, and an object without "g" and "b".
    for (const char* text : {"\"#12345\"", "\"#GG0000\"", "[1, 1]", "{\"r\": 1}"}) {
        test::LogCapture log;
        EXPECT_EQ(color(text), (Color{0, 0, 0, 0})) << text;
        EXPECT_EQ(log.errors().size(), 1u);
    }
    test::LogCapture log;
    // A quaternion of length zero cannot be scaled to unit length, so it is refused and the
    // default comes back.
    EXPECT_EQ(readValue(Json::parse("[0, 0, 0, 0]"), identityQuat(), "q"), identityQuat());
    EXPECT_TRUE(log.hasError("non-zero length"));
}

namespace {
enum class Change { Jia = 1, Jian = 2, Cheng = 3, Chu = 4 };
}

TEST(JsonValues, EnumsByNameOrListedNumberAndArrays) {
    EnumTables enums;
    enums.define<Change>(
        {{"Jia", Change::Jia}, {"Jian", Change::Jian}, {"Cheng", Change::Cheng}, {"Chu", Change::Chu}});
    auto change = [&](const char* text) { return readValue(Json::parse(text), Change::Jia, "e", &enums); };
    EXPECT_EQ(change("\"Cheng\""), Change::Cheng);
    EXPECT_EQ(change("4"), Change::Chu);
    // Names are case-sensitive, 9 is not listed and 2.5 is not whole. Taken as 1, true would give
    // Jia, which is also the default, so it is the error line that proves the refusal.
    for (const char* text : {"\"cheng\"", "9", "2.5", "true"}) {
        test::LogCapture log;
        EXPECT_EQ(change(text), Change::Jia) << text;
        EXPECT_TRUE(log.hasError("one of Jia, Jian, Cheng, Chu"));
    }
    // Writing uses the name and not the number, although reading accepts both.
    EXPECT_EQ(encodeValue(Change::Jian, &enums), OrderedJson("Jian"));

    // Names and numbers may be mixed in one array; 3 is the number of Cheng.
    auto list = readValue(Json::parse("[\"Jia\", 3]"), std::vector<Change>{}, "e", &enums);
    EXPECT_EQ(list, (std::vector<Change>{Change::Jia, Change::Cheng}));
    test::LogCapture log;
    // Element 0 is fine and element 1 is a string. The source text passed in already names the
    // member, and the reason is appended to it with the element's index.
    auto ints = readValue(Json::parse("[1, \"2\"]"), std::vector<int>{9}, "Cfg/T: \"ids\"");
    EXPECT_EQ(ints, std::vector<int>{9}) << "one bad element gives the whole default";
    EXPECT_TRUE(log.hasError("Cfg/T: \"ids\": element 1: expected an int"));
}

namespace {
// Several defaults are neither zero nor empty, so a field that was skipped can be told from one
// that was cleared.
struct Record {
    int Nipple = 0;
    bool OpenSound = true;
    std::vector<int> SkinUnLockLst{0};
    std::string LastBuyTime;
    int money = 0;
    float speed = 6.5f;
};
// Ties each JSON key to a member. The order of the field() calls is the order in which write()
// puts them out, so moving a line changes the saved text but not what can be read.
JsonRecord<Record> recordSchema() {
    JsonRecord<Record> schema;
    schema.field("Nipple", &Record::Nipple)
        .field("OpenSound", &Record::OpenSound)
        .field("SkinUnLockLst", &Record::SkinUnLockLst)
        .field("LastBuyTime", &Record::LastBuyTime)
        .field("money", &Record::money)
        .field("speed", &Record::speed);
    return schema;
}
} // namespace

TEST(JsonRecord, WritesFieldsInDeclaredOrderCompactAndPretty) {
    Record r;
    r.money = 120;
    // Only money was changed; the other fields are written with their defaults instead of being
    // left out.
    OrderedJson json = recordSchema().write(r);
    EXPECT_EQ(
        writeJson(json, "r"),
        R"({"Nipple":0,"OpenSound":true,"SkinUnLockLst":[0],"LastBuyTime":"","money":120,"speed":6.5})");
    // "z" comes before "a", which shows that the order of insertion is kept and the keys are not
    // sorted.
    EXPECT_EQ(writeJson(OrderedJson{{"z", 1}, {"a", 2}}, "r", JsonStyle::Pretty),
              "{\n  \"z\": 1,\n  \"a\": 2\n}");
}

TEST(JsonRecord, ReadsWhatIsThereAndKeepsDefaultsForTheRest) {
    Record r;
    test::LogCapture log;
    // The text has one good number, one field of the wrong type, one good list and a key the
    // schema does not know; Nipple, LastBuyTime and speed are absent.
    auto json =
        parseJson(R"({"money": 55, "OpenSound": "yes", "SkinUnLockLst": [0, 2], "extra": 1})", "save");
    ASSERT_TRUE(json);
    // A field of the wrong type does not make read() fail. It is logged and skipped while the
    // others are still read. The single error line below also shows that neither the unknown key
    // nor the absent fields are reported.
    EXPECT_TRUE(recordSchema().read(*json, r, "save"));
    EXPECT_EQ(r.money, 55);
    EXPECT_EQ(r.SkinUnLockLst, (std::vector<int>{0, 2}));
    EXPECT_TRUE(r.OpenSound) << "wrong type keeps the default";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.hasError("save: \"OpenSound\": expected a bool"));

    Record again;
    // Round trip: what write() produced must read back into a fresh record. value() throws if
    // writing failed, which fails the test.
    recordSchema().read(Json::parse(writeJson(recordSchema().write(r), "r").value()), again, "r");
    EXPECT_EQ(again.money, 55);
    EXPECT_EQ(again.SkinUnLockLst, r.SkinUnLockLst);
    // An array has no members to read, so this time read() itself returns false.
    EXPECT_FALSE(recordSchema().read(Json::array(), again, "r"));
}

TEST(JsonWrite, RefusesWhatJsonCannotHold) {
    test::LogCapture log;
    // nlohmann's own dump would write null for NaN and so lose the value silently; writeJson
    // refuses instead.
    EXPECT_FALSE(writeJson(Json{{"v", std::nan("")}}, "w"));
    // nlohmann throws by default on a string that is not UTF-8; here that must arrive as an empty
    // result and one error line.
    EXPECT_FALSE(writeJson(OrderedJson{{"s", "bad \xff"}}, "w"));
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.hasError("w: cannot write JSON"));
}

TEST(JsonParse, AKeyTwiceInOneObjectIsAnErrorLineAndTheLastCounts) {
    struct Case {
        const char* text;
        const char* key; // the duplicate named in the error line, or nullptr when the text is good
    };
    const Case cases[] = {
        {R"({"level": 3, "level": 99})", "level"},
        {R"({"a": {"b": 1, "b": 2}})", "b"},
        {R"([{"k": 1}, {"k": 2, "x": {"k": 3}, "k": 4}])", "k"},
        {R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}]})", nullptr}, // equal keys in different objects
        {R"({"\u0061": 1, "a": 2})", "a"},                        // the same key, once escaped
    };
    // The later value counts: 99, not 3.
    EXPECT_EQ(parseJson(cases[0].text, "Save")->at("level"), 99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogCapture log;
        // Both parsers log into the same capture, and the check below asks only that the line is
        // there, not how many times.
        EXPECT_TRUE(parseJson(c.text, "Save").has_value());
        EXPECT_TRUE(parseOrderedJson(c.text, "Save").has_value());
        if (c.key) {
            EXPECT_TRUE(log.hasError(std::string("Save: JSON has the key \"") + c.key + "\" twice"));
        } else {
            EXPECT_TRUE(log.errors().empty());
        }
    }
}

// Each value's kind and value, depth first: nlohmann's == takes 1, 1u and 1.0 (and 0 and -0.0) for equals.
template <class J>
std::string kinds(const J& value) {
    std::string out = value.is_number_unsigned() ? "unsigned" : value.type_name();
    // The template keyword is required because the type of value depends on J; without it the <
    // would be parsed as a comparison.
    if (value.is_number_float()) out += std::signbit(value.template get<double>()) ? "-" : "+";
    if (value.is_structured())
        for (const auto& item : value)
            out += " " + kinds(item);
    // The walk above sees values only; the dump adds the keys, so a change in member order changes
    // the result for OrderedJson.
    return out + " " + value.dump() + ";";
}

TEST(JsonParse, TreesOfEveryShapeReadAsNlohmannReadsThem) {
    // The numbers lie where the kind or value could slip: 18446744073709551616 is one past the
    // unsigned 64-bit range, -9223372036854775809 one below the signed one, 1e-400 underflows to
    // zero and -1e-400 to negative zero. 9007199254740993 is 2^53 + 1, which a double cannot hold,
    // so it must remain an integer.
    const char* cases[] = {
        "-0",
        "[-0, 0, -0.0, -0e1, 0.0, 1e-400, -1e-400]",
        "[18446744073709551616, -9223372036854775808, -9223372036854775809, 123456789012345678901234567890]",
        "[0.1, 2.2250738585072014e-308, 1.7976931348623157e308, 4.9e-324, 9007199254740993]",
        "\xef\xbb\xbf[1]", // a byte-order mark first
        R"({"s": "-0", "t": "\u00e9\ud83d\udc38\n\u0000"})",
        "[]",
        "{}",
        "0",
        "-7",
        "18446744073709551615",
        "2.5e-3",
        "\"text\"",
        "true",
        "null",
        R"([1, [2, [3, {"a": [4, {"b": null}]}]], {"c": {"d": [true, false]}}])",
        R"({"z": 1, "a": [{"k": "v"}, {"k": "w"}], "m": {"n": {"o": [[], {}]}}})",
        R"([{"t": 0.5, "type": "down", "x": 1, "y": 2}, {"t": 1, "type": "up", "x": 3, "y": 4}])",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::optional<Json> ours = parseJson(text, "t");
        ASSERT_TRUE(ours);
        // nlohmann's own parser is the reference, so no expected trees are written out.
        EXPECT_EQ(kinds(*ours), kinds(Json::parse(text)));
        std::optional<OrderedJson> ordered = parseOrderedJson(text, "t");
        ASSERT_TRUE(ordered);
        EXPECT_EQ(kinds(*ordered), kinds(OrderedJson::parse(text))) << "member order is kept";
    }
}

TEST(JsonParse, AnOrderedObjectKeepsTheFirstPlaceAndTheLastValueOfAKeyTwice) {
    test::LogCapture log;
    std::optional<OrderedJson> parsed = parseOrderedJson(R"({"b": 1, "a": 2, "b": 3})", "order");
    ASSERT_TRUE(parsed);
    // The repeated key overwrites the value where "b" already stands; it is not moved behind "a".
    EXPECT_EQ(parsed->dump(), R"({"b":3,"a":2})");
    EXPECT_TRUE(log.hasError("order: JSON has the key \"b\" twice"));
}

TEST(JsonParse, ALongArrayOfSmallObjectsReadsWholeWithADuplicateNamedOnce) {
    // The shape that used to take quadratic time: many small objects in one array.
    std::string text = "[";
    // Each object's "t" equals its index, so the element at 19999 can be checked by number. One
    // more object with "t" twice follows, which makes 20001 elements.
    for (int i = 0; i < 20000; ++i)
        text += std::string(i ? "," : "") + R"({"t":)" + std::to_string(i) + R"(,"x":1,"y":2})";
    text += R"(,{"t":1,"t":2}])";
    test::LogCapture log;
    std::optional<Json> parsed = parseJson(text, "long");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 20001u);
    EXPECT_EQ((*parsed)[19999]["t"], 19999);
    EXPECT_EQ((*parsed)[20000]["t"], 2);
    // The duplicate is reported once, however many objects came before it.
    EXPECT_EQ(log.errors().size(), 1u);
}

// Each reader's cap: one byte over is refused with one line naming the size, before the parser runs.
TEST(JsonParse, TextsAboveTheirSizeCapAreRefusedWithTheirSize) {
    // The text is built with exactly size bytes; read says whether it must be accepted under cap.
    struct Case {
        std::size_t cap;
        std::size_t size;
        bool read;
    };
    // The cap itself is still allowed: 100 of 100 bytes pass and 101 do not. The last case goes
    // one byte over the engine's own limit.
    const Case cases[] = {
        {100, 99, true}, {100, 100, true}, {100, 101, false}, {kMaxJsonBytes, kMaxJsonBytes + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Two brackets and size - 2 spaces give valid JSON of the exact size, so nothing but the
        // cap can refuse it. A size below 2 would wrap around in the subtraction.
        std::string text = "[" + std::string(c.size - 2, ' ') + "]";
        test::LogCapture log;
        EXPECT_EQ(parseJson(text, "Cfg/Big", {.maxBytes = c.cap}).has_value(), c.read);
        EXPECT_EQ(log.errors().size(), c.read ? 0u : 1u);
        if (!c.read) {
            EXPECT_TRUE(log.hasError("Cfg/Big: " + describeByteCount(c.size) + ", more than the " +
                                     describeByteCount(c.cap)));
        }
    }
    EXPECT_EQ(describeByteCount(512), "512 bytes");
    // 100 << 20 is 104857600 bytes. The unit is a million bytes, rounded to one decimal, so the
    // text says 104.9 and not 100.
    EXPECT_EQ(describeByteCount(std::size_t(100) << 20), "104.9 MB");
}

TEST(JsonParse, AStopRequestEndsAReadingWithAnErrorLine) {
    std::string text = "[";
    for (int i = 0; i < 100000; ++i)
        text += std::string(i ? "," : "") + "{\"a\":1}";
    text += "]";
    requestStop();
    test::LogCapture log;
    EXPECT_FALSE(parseJson(text, "long"));
    std::size_t elements = 0;
    // The count is at least 1 after the increment and so converts to true: the callback asks to go
    // on each time, and the stop request alone ends the reading.
    EXPECT_FALSE(forEachJsonArrayElement(text, "long", [&](const Json&, std::size_t) { return ++elements; }));
    clearStopRequest();
    // The request is not necessarily seen before the first element, so some may still be
    // delivered; the bound is a tenth of the array.
    EXPECT_LT(elements, 10000u) << "stopped within a few thousand values";
    // One line from each of the two readers.
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.hasError("long: reading stopped"));
    EXPECT_TRUE(parseJson(text, "long")) << "read whole once nobody asks to stop";
}

TEST(JsonArrayElements, EachElementComesInOrderAndIsDropped) {
    std::vector<std::string> seen;
    test::LogCapture log;
    // Blanks around the array are allowed. The callback keeps text made from each element instead
    // of a reference to it, and returns true to receive the next.
    ASSERT_TRUE(forEachJsonArrayElement(R"( [1, "two", {"three": [3, {"k": 1, "k": 2}]}, [4], null] )",
                                        "list", [&](const Json& element, std::size_t index) {
                                            seen.push_back(std::to_string(index) + " " + element.dump());
                                            return true;
                                        }));
    // Indices count from 0. The repeated "k" deep inside the third element is resolved to 2 before
    // the callback sees it.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 1", "1 \"two\"", "2 {\"three\":[3,{\"k\":2}]}", "3 [4]",
                                              "4 null"}));
    EXPECT_TRUE(log.hasError("list: JSON has the key \"k\" twice"));
}

TEST(JsonArrayElements, RefusalsEndTheReading) {
    // seen counts the callback's calls, including the one that refuses.
    struct Case {
        const char* text;
        const char* error; // the engine's line, or nullptr when the element's own refusal ends it
        std::size_t seen;
    };
    // A malformed text can still deliver elements: "[1, 2] 3" hands over both before the trailing
    // 3 is found, so a caller must be ready to discard what it collected when the result is false.
    // Invalid UTF-8 differs: not even the 1 before it is delivered.
    const Case cases[] = {
        {R"({"a": 1})", "list: not a JSON array", 0},
        {"", "list: not a JSON array", 0},
        {"[1, 2, oops]", "list: JSON does not parse", 2},
        {"[1, 2] 3", "list: JSON does not parse", 2},
        {"[1, \"\xff\"]", "list: invalid UTF-8", 0},
        {"[1, 2, -1, 4]", nullptr, 3}, // the element reader refuses -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t seen = 0;
        test::LogCapture log;
        EXPECT_FALSE(forEachJsonArrayElement(c.text, "list", [&](const Json& e, std::size_t) {
            ++seen;
            // Returning false ends the reading at once: -1 is the third element, so the 4 after it
            // is not delivered.
            return e != -1;
        }));
        EXPECT_EQ(seen, c.seen);
        if (c.error) {
            EXPECT_TRUE(log.hasError(c.error));
            EXPECT_EQ(log.errors().size(), 1u);
        } else {
            EXPECT_TRUE(log.errors().empty()) << "the element reader speaks for itself";
        }
    }
}
