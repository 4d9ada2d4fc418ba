// Stored preferences: typed values, deletion, saves that fail safely, and unreadable files kept aside.

#include "engine/core/stop_request.h"
#include "engine/io/preferences.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/log_capture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using Step = test::FailingFileSystem::Step;

// The inner block ends the first store before the second is made, so the values read afterwards
// can have come only from the file.
TEST(Preferences, ValuesSurviveASaveAndAReload) {
    test::TempFolder dir;
    PosixFileSystem fs;
    {
        Preferences prefs(fs, dir.file("data"));
        // The value is itself JSON text with quotes and a non-ASCII letter, so it must be escaped
        // on writing and come back unchanged.
        EXPECT_TRUE(prefs.setString("FrogRun_SAVE_DATA", "{\"level\":3,\"name\":\"grenouille é\"}"));
        prefs.setInt("count", -7);
        EXPECT_TRUE(prefs.setFloat("volume", 0.25f));
        prefs.setFloat("whole", 2.0f);
        ASSERT_TRUE(prefs.save()) << "the data folder is made when missing";
    }
    Preferences prefs(fs, dir.file("data"));
    EXPECT_EQ(prefs.getString("FrogRun_SAVE_DATA"), "{\"level\":3,\"name\":\"grenouille é\"}");
    EXPECT_EQ(prefs.getInt("count"), -7);
    EXPECT_FLOAT_EQ(prefs.getFloat("volume"), 0.25f);
    EXPECT_FLOAT_EQ(prefs.getFloat("whole", -1), 2.0f) << "a whole float stays a float";
    // No conversion takes place between number types: asking for an int where a float is stored
    // gives the fallback -1, not 2.
    EXPECT_EQ(prefs.getInt("whole", -1), -1);
}

TEST(Preferences, AbsentKeysAndOtherTypesGiveTheFallback) {
    test::TempFolder dir;
    PosixFileSystem fs;
    Preferences prefs(fs, dir.path());
    prefs.setInt("n", 4);
    EXPECT_EQ(prefs.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(prefs.getInt("missing", 9), 9);
    // The stored 4 is not turned into the text "4", nor into 4.0 on the next line. A getter
    // answers only for the type that was set.
    EXPECT_EQ(prefs.getString("n", "dflt"), "dflt");
    EXPECT_FLOAT_EQ(prefs.getFloat("n", 1.5f), 1.5f);
    // A key holds one value of one type, so setting a string removes the int rather than keeping
    // both.
    prefs.setString("n", "now a string");
    EXPECT_EQ(prefs.getInt("n", 9), 9) << "setting another type replaces the value";
}

TEST(Preferences, DeleteKeyAndDeleteAllReachTheFile) {
    test::TempFolder dir;
    PosixFileSystem fs;
    Preferences prefs(fs, dir.path());
    prefs.setInt("a", 1);
    prefs.setInt("b", 2);
    prefs.deleteKey("a");
    // Deleting a key that does not exist has no effect, and the save below still succeeds.
    prefs.deleteKey("never there");
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_TRUE(prefs.hasKey("b"));
    ASSERT_TRUE(prefs.save());
    // A new store is built for each check, so the answer comes from the file and not from the
    // memory of prefs.
    EXPECT_FALSE(Preferences(fs, dir.path()).hasKey("a"));
    EXPECT_TRUE(Preferences(fs, dir.path()).hasKey("b"));

    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("b"));
    ASSERT_TRUE(prefs.save());
    Preferences reloaded(fs, dir.path());
    EXPECT_FALSE(reloaded.hasKey("b"));
    EXPECT_EQ(reloaded.setAsidePath(), "") << "an empty store is a valid file";
}

TEST(Preferences, UnstorableValuesAreRefusedWithAnErrorLine) {
    test::TempFolder dir;
    PosixFileSystem fs;
    Preferences prefs(fs, dir.path());
    // A good value is stored first, so the refused ones that follow can be seen to leave it in
    // place.
    prefs.setFloat("f", 1.0f);
    test::LogCapture log;
    EXPECT_FALSE(prefs.setFloat("f", std::nanf("")));
    EXPECT_FALSE(prefs.setFloat("f", INFINITY));
    // The byte \xc3 opens a two-byte UTF-8 sequence, but a space follows it, so the text is not
    // valid. The \xff in the key below cannot occur in UTF-8 at all.
    EXPECT_FALSE(prefs.setString("s", "bad \xc3 byte"));
    EXPECT_FALSE(prefs.setInt("bad key \xff", 1));
    // Four calls were refused, and each gives one line.
    EXPECT_EQ(log.errors().size(), 4u);
    EXPECT_FLOAT_EQ(prefs.getFloat("f"), 1.0f);
    EXPECT_FALSE(prefs.hasKey("s"));
    EXPECT_TRUE(prefs.save()) << "nothing unwritable got into the store";
}

// Each round saves a good record, then makes one step of the next save fail. The file must keep
// its old bytes, no temporary file may remain, and the store must keep the new value in memory for
// a later try.
TEST(Preferences, ASaveThatFailsAtAnyStepKeepsTheOldRecord) {
    for (Step step : {Step::Open, Step::Write, Step::NoProgress, Step::Sync, Step::Close, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        test::TempFolder dir;
        test::FailingFileSystem fs;
        Preferences prefs(fs, dir.path());
        prefs.setString("FrogRun_SAVE_DATA", "old record");
        ASSERT_TRUE(prefs.save());
        const std::string before = dir.read("prefs.json");

        fs.setFailing(step);
        prefs.setString("FrogRun_SAVE_DATA", "new record");
        // Begins after the first save, so the error found below belongs to the failing one.
        test::LogCapture log;
        EXPECT_FALSE(prefs.save());
        EXPECT_TRUE(log.hasError("stored preferences not saved"));
        EXPECT_EQ(dir.read("prefs.json"), before);
        EXPECT_FALSE(dir.exists("prefs.json.tmp"));
        // Reading still works with the fault switched on, since the steps in the list concern
        // writing.
        EXPECT_EQ(Preferences(fs, dir.path()).getString("FrogRun_SAVE_DATA"), "old record");

        fs.setFailing(Step::None);
        // The value is not set again here: the failed save must have left "new record" in the
        // store.
        EXPECT_TRUE(prefs.save()) << "the next save goes through once the disk recovers";
        EXPECT_EQ(Preferences(fs, dir.path()).getString("FrogRun_SAVE_DATA"), "new record");
    }
}

TEST(Preferences, AnUnusableFileIsKeptAsideByteForByte) {
    // The text with a NUL is given its length of 10 because a string built from a plain literal
    // would end at the NUL, after 5 bytes. The last case is balanced JSON and is turned down for
    // its depth of 200 alone.
    const std::string cases[] = {
        "{\"FrogRun_SAVE_DATA\": \"{\\\"level\\\":",   // torn
        "",                                            // empty
        "[1, 2, 3]",                                   // not an object
        "{\"a\": \"caf\xe9\"}",                        // Latin-1, not UTF-8
        std::string("{\"a\":\0\"b\"}", 10),            // a NUL
        std::string(200, '[') + std::string(200, ']'), // too deep
    };
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents);
        test::TempFolder dir;
        dir.write("prefs.json", contents);
        PosixFileSystem fs;
        // Must exist before the store does, because the file is read, and its errors are logged,
        // in the constructor.
        test::LogCapture log;
        Preferences prefs(fs, dir.path());
        EXPECT_TRUE(log.hasError("kept as"));
        EXPECT_EQ(prefs.setAsidePath(), dir.file("prefs.json.corrupt-1"));
        EXPECT_EQ(dir.read("prefs.json.corrupt-1"), contents);
        EXPECT_FALSE(prefs.hasKey("a"));

        prefs.setInt("level", 2);
        ASSERT_TRUE(prefs.save()) << "the store is usable after";
        EXPECT_EQ(Preferences(fs, dir.path()).getInt("level"), 2);
        // The save writes a new prefs.json and must not touch the copy kept aside.
        EXPECT_EQ(dir.read("prefs.json.corrupt-1"), contents);
    }
}

// A key of a kind never stored goes to a file of its own; the record beside it loads and saves.
TEST(Preferences, AKeyOfAKindNeverStoredIsKeptAsideAloneAndTheRestLoads) {
    struct Case {
        const char* foreign; // the members that cannot be stored
        const char* reason;  // as the error line words the first one
        std::size_t count;
    };
    // The numbers lie just outside what the getters can return: 99999999999 is above the int
    // maximum 2147483647, -3000000000 is below the minimum -2147483648, and 1e300 exceeds the
    // largest float, about 3.4e38. In the last case three keys are foreign, but only the first is
    // described.
    const Case cases[] = {
        {R"("Volume": true)", "\"Volume\" holds a boolean", 1},
        {R"("Volume": null)", "\"Volume\" holds a null", 1},
        {R"("Volume": [1, 2])", "\"Volume\" holds a array", 1},
        {R"("Volume": {"left": 1})", "\"Volume\" holds a object", 1},
        {R"("Volume": 99999999999)", "\"Volume\" holds an integer out of int range", 1},
        {R"("Volume": -3000000000)", "\"Volume\" holds an integer out of int range", 1},
        {R"("Volume": 1e300)", "\"Volume\" holds a number out of float range", 1},
        {R"("A": false, "B": [], "C": null)", "\"A\" holds a boolean", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foreign);
        test::TempFolder dir;
        // The foreign member stands between two good ones, so loading has to carry on past it to
        // find "count".
        std::string contents =
            std::string(R"({"FrogRun_SAVE_DATA": "{\"level\":42}", )") + c.foreign + R"(, "count": 7})";
        dir.write("prefs.json", contents);
        PosixFileSystem fs;
        test::LogCapture log;
        Preferences prefs(fs, dir.path());
        EXPECT_EQ(prefs.getString("FrogRun_SAVE_DATA"), "{\"level\":42}") << "the record loads";
        EXPECT_EQ(prefs.getInt("count"), 7);
        // The whole file counts as usable here, so nothing is kept as corrupt; only the foreign
        // keys go to the file with the other suffix.
        EXPECT_EQ(prefs.setAsidePath(), "");
        EXPECT_EQ(prefs.unsupportedPath(), dir.file("prefs.json.unsupported-1"));
        ASSERT_EQ(log.errors().size(), 1u) << "one line, however many keys";
        EXPECT_TRUE(log.hasError(std::to_string(c.count) + (c.count == 1 ? " key" : " keys") +
                                 " of a kind never stored (" + c.reason));
        // Both sides are parsed before they are compared, so spacing and layout may differ while
        // keys and values may not.
        EXPECT_EQ(Json::parse(dir.read("prefs.json.unsupported-1")),
                  Json::parse("{" + std::string(c.foreign) + "}"))
            << "the foreign keys are kept as they were";
        EXPECT_EQ(dir.read("prefs.json"), contents) << "nothing is rewritten before the next save";
        // Only now do the foreign keys leave prefs.json, which is why the reloaded store finds
        // nothing to keep aside.
        ASSERT_TRUE(prefs.save());
        Preferences reloaded(fs, dir.path());
        EXPECT_EQ(reloaded.getString("FrogRun_SAVE_DATA"), "{\"level\":42}");
        EXPECT_EQ(reloaded.unsupportedPath(), "");
    }
}

// A save writes only what the store holds, so it would erase "Volume" from the one file that has
// it. With no copy made, saving has to stay off.
TEST(Preferences, ForeignKeysThatCannotBeKeptAsideTurnSavingOff) {
    test::TempFolder dir;
    const std::string contents = R"({"FrogRun_SAVE_DATA": "record", "Volume": true})";
    dir.write("prefs.json", contents);
    // The fault hits the file opened to keep the keys aside; prefs.json itself can still be read,
    // as the next check shows.
    test::FailingFileSystem fs(Step::Open);
    test::LogCapture log;
    Preferences prefs(fs, dir.path());
    EXPECT_EQ(prefs.getString("FrogRun_SAVE_DATA"), "record") << "play goes on with the record";
    EXPECT_TRUE(log.hasError("cannot be kept aside"));
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(dir.read("prefs.json"), contents) << "the file that holds them stays";
}

TEST(Preferences, AFileAboveItsCapIsKeptAsideUnread) {
    test::TempFolder dir;
    // The text around the filler adds 9 bytes, so the file is 9 bytes over the cap. It is valid
    // JSON, which leaves its size as the only reason to turn it down.
    std::string contents = "{\"a\": \"" + std::string(Preferences::kMaxFileBytes, 'x') + "\"}";
    dir.write("prefs.json", contents);
    PosixFileSystem fs;
    test::LogCapture log;
    Preferences prefs(fs, dir.path());
    EXPECT_TRUE(log.hasError("more than the 67.1 MB stored preferences may hold"));
    EXPECT_EQ(prefs.setAsidePath(), dir.file("prefs.json.corrupt-1"));
    EXPECT_EQ(dir.read("prefs.json.corrupt-1").size(), contents.size());
}

TEST(Preferences, AReadingStoppedHalfwayKeepsTheFileAndSavesNothing) {
    test::TempFolder dir;
    // Builds a valid file of 20000 numbered keys with the record at the very end, so a reading
    // that stops early has not reached it.
    std::string contents = "{";
    for (int i = 0; i < 20000; ++i)
        contents += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    contents += "\"FrogRun_SAVE_DATA\": \"record\"}";
    dir.write("prefs.json", contents);
    PosixFileSystem fs;
    test::LogCapture log;
    // The request has to be in place before the constructor runs, since that is where the file is
    // read. It is withdrawn right after, so it does not affect the rest of this test or later
    // ones.
    requestStop();
    Preferences prefs(fs, dir.path());
    clearStopRequest();
    EXPECT_TRUE(log.hasError("not read: the program is asked to stop"));
    EXPECT_EQ(prefs.setAsidePath(), "") << "a stopped reading is no sign of a bad file";
    prefs.setString("FrogRun_SAVE_DATA", "fresh");
    // The stop request is already cleared, so the refusal comes from the reading that was cut
    // short. A save now would replace the whole file with the single key just set.
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(dir.read("prefs.json"), contents);
}

TEST(Preferences, AKeyTwiceIsAnErrorLineAndTheLastOneCounts) {
    test::TempFolder dir;
    dir.write("prefs.json", "{\"count\": 1, \"count\": 2}");
    PosixFileSystem fs;
    test::LogCapture log;
    Preferences prefs(fs, dir.path());
    EXPECT_TRUE(log.hasError("twice"));
    EXPECT_EQ(prefs.getInt("count"), 2) << "a hand-edited file keeps what it holds";
    EXPECT_EQ(prefs.setAsidePath(), "");
}

// The first number is taken, so the next free one is used. Reusing the first would destroy the
// file kept earlier.
TEST(Preferences, AnEarlierKeptFileIsNeverOverwritten) {
    test::TempFolder dir;
    PosixFileSystem fs;
    dir.write("prefs.json.corrupt-1", "first");
    dir.write("prefs.json", "second {");
    test::LogCapture log;
    Preferences prefs(fs, dir.path());
    EXPECT_EQ(dir.read("prefs.json.corrupt-1"), "first");
    EXPECT_EQ(dir.read("prefs.json.corrupt-2"), "second {");
}

// Unlike a file with bad contents, one that fails to read may be perfectly good. It stays where it
// is, and saving is refused so that "fresh" cannot replace "precious".
TEST(Preferences, AFileThatCannotBeReadIsNeverReplaced) {
    test::TempFolder dir;
    dir.write("prefs.json", "{\"FrogRun_SAVE_DATA\": \"precious\"}");
    test::FailingFileSystem fs(Step::Read);
    test::LogCapture log;
    Preferences prefs(fs, dir.path());
    EXPECT_TRUE(log.hasError("cannot be read"));
    prefs.setString("FrogRun_SAVE_DATA", "fresh");
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(dir.read("prefs.json"), "{\"FrogRun_SAVE_DATA\": \"precious\"}");
}

TEST(Preferences, TheFileIsWhatTheJsonLibraryWritesForTheSameValues) {
    // The file is written by hand; old and new builds must read the same bytes.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> strings;
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, float>> floats;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {}},
        {"the saved record",
         {{"FrogRun_SAVE_DATA", "{\"Nipple\":0,\"SkinUnLockLst\":[0,1],\"Language\":\"zh-Hans\"}"}},
         {},
         {}},
        {"escapes and UTF-8",
         {{"quote\"back\\slash", "tab\tline\nret\rbell\x07 feed\f back\b del\x7f"},
          {"é 中文", "grenouille é \xf0\x9f\x90\xb8"},
          {"", ""}},
         {},
         {}},
        {"numbers",
         {{"b", "x"}},
         {{"a", 0}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}},
         {{"f", 0.1f}, {"whole", 2.0f}, {"big", 3.0e38f}, {"small", -1.5e-7f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        PosixFileSystem fs;
        Preferences prefs(fs, dir.path());
        // Starts as an object so that the case with no values expects empty braces; a default JSON
        // value could be written as null.
        Json expected = Json::object();
        for (const auto& [key, value] : c.strings)
            prefs.setString(key, value), expected[key] = value;
        for (const auto& [key, value] : c.ints)
            prefs.setInt(key, value), expected[key] = value;
        for (const auto& [key, value] : c.floats)
            prefs.setFloat(key, value), expected[key] = value;
        ASSERT_TRUE(prefs.save());
        // Whole files are compared, so key order, escapes, number format and the final newline
        // must all agree. In the numbers case the keys go in as b, a, min and so on, so both
        // writers must also settle on the same order.
        EXPECT_EQ(dir.read("prefs.json"), *writeJson(expected, "expected", JsonStyle::Pretty) + "\n");
    }
}

TEST(Preferences, ASaveOfTheBytesLastSavedWritesNothingUnlessTheFileChanged) {
    test::TempFolder dir;
    PosixFileSystem real;
    test::FaultyFileSystem fs(real);
    Preferences prefs(fs, dir.path());
    // Each save that really writes puts the file in place with one rename, so this count tells a
    // written save from a skipped one.
    auto renames = [&] { return fs.calls(test::FaultKind::Rename); };
    prefs.setString("FrogRun_SAVE_DATA", "{\"level\":3}");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(renames(), 1);

    // Setting an equal value must not force a write: what counts is the bytes to be saved, not
    // whether a setter was called.
    prefs.setString("FrogRun_SAVE_DATA", "{\"level\":3}");
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(renames(), 1) << "the same bytes are already durable";

    prefs.setString("FrogRun_SAVE_DATA", "{\"level\":4}");
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(renames(), 2);
    EXPECT_EQ(Preferences(real, dir.path()).getString("FrogRun_SAVE_DATA"), "{\"level\":4}");

    std::filesystem::remove(dir.file("prefs.json"));
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(renames(), 3) << "a file removed meanwhile is written again";
    // The replacement is 3 bytes long, shorter than the saved record, and the change in size is
    // enough to cause a new write.
    dir.write("prefs.json", "{}\n");
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(renames(), 4) << "so is a file replaced by another of another size";
    EXPECT_EQ(Preferences(real, dir.path()).getString("FrogRun_SAVE_DATA"), "{\"level\":4}");

    prefs.setString("FrogRun_SAVE_DATA", "{\"level\":5}");
    // Counts the directory syncs made so far and adds one, so the fault hits the sync of the very
    // next save.
    fs.inject({.kind = test::FaultKind::SyncDirectory, .nth = fs.calls(test::FaultKind::SyncDirectory) + 1});
    {
        test::LogCapture log;
        EXPECT_FALSE(prefs.save());
    }
    // The rename had already happened when the directory sync failed, so the count goes up
    // although save() reports failure.
    EXPECT_EQ(renames(), 5);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(renames(), 6)
        << "after a failed save, the same bytes are written again: they may not be durable";
}
