// Preference saves against a failing disk and power cuts: every fault leaves a readable record (the
// old one, or the new one once it is in place), says so, and the next save on a healthy disk succeeds.

#include "engine/io/preferences.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/log_capture.h"
#include "tests/support/power_cut_file_system.h"

#include <gtest/gtest.h>

using namespace engine;
using test::Fault;
using test::FaultKind;

namespace {

// The starting record of both save tests. It has count 1 and no "volume", so after a reload count
// tells the two records apart and a volume can only have come from the new one.
void fillOld(Preferences& prefs) {
    prefs.setString("FrogRun_SAVE_DATA", R"({"level":3,"money":120})");
    prefs.setInt("count", 1);
}

// Run on a Preferences that may already hold the old record: two keys are overwritten and "volume"
// is added.
void fillNew(Preferences& prefs) {
    prefs.setString("FrogRun_SAVE_DATA", R"({"level":4,"money":250,"skins":[1,2,3]})");
    prefs.setInt("count", 2);
    prefs.setFloat("volume", 0.5f);
}

enum class Left { Old, New };

// saved and left are separate because they can disagree: when the folder fsync fails, save()
// returns false although the new record is already in place.
struct FaultCase {
    const char* name;
    std::vector<Fault> faults;
    bool saved;
    Left left;
};

// A Fault is written as its kind, the number of the call it strikes, the errno and a flag that
// makes it go on. In "short write, then disk full" write 1 takes only part of the bytes, and write
// 2, which should carry the rest, gets ENOSPC.
std::vector<FaultCase> faultCases() {
    return {
        {"open fails (EIO)", {{FaultKind::Open, 1, EIO}}, false, Left::Old},
        {"disk full on the first write", {{FaultKind::Write, 1, ENOSPC}}, false, Left::Old},
        {"I/O error on the first write", {{FaultKind::Write, 1, EIO}}, false, Left::Old},
        {"short write, then disk full",
         {{FaultKind::ShortWrite, 1}, {FaultKind::Write, 2, ENOSPC}},
         false,
         Left::Old},
        {"every write short, never failing", {{FaultKind::ShortWrite, 1, 0, true}}, true, Left::New},
        {"fsync fails (EIO)", {{FaultKind::Sync, 1, EIO}}, false, Left::Old},
        {"close fails (EIO)", {{FaultKind::Close, 1, EIO}}, false, Left::Old},
        {"rename fails (ENOSPC)", {{FaultKind::Rename, 1, ENOSPC}}, false, Left::Old},
        {"rename and the clean-up fail",
         {{FaultKind::Rename, 1, EIO}, {FaultKind::Remove, 1, EIO}},
         false,
         Left::Old},
        // The rename has happened: the new record is in place but may not survive a power cut, so the
        // save cannot be reported as done.
        {"folder fsync fails (EIO)", {{FaultKind::SyncDirectory, 1, EIO}}, false, Left::New},
        {"data folder cannot be made", {{FaultKind::MakeDirectories, 1, EACCES}}, false, Left::Old},
    };
}

} // namespace

TEST(SaveFaults, EachFaultLeavesARecordReportsItAndTheNextSaveSucceeds) {
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        PosixFileSystem disk;
        {
            // The old record goes straight to the disk, before the faulty layer exists, so none of
            // its calls can use up a fault.
            Preferences old(disk, dir.path());
            fillOld(old);
            ASSERT_TRUE(old.save());
        }
        // The raw bytes are kept, not the parsed values: a save that ends in Left::Old must not
        // have rewritten the file even with equal contents.
        const std::string oldBytes = dir.read(Preferences::kFileName);
        test::FaultyFileSystem fs(disk);
        Preferences prefs(fs, dir.path());
        fillNew(prefs);
        // The faults go in only once prefs is built and filled, so that the save below is what
        // runs into them.
        for (const Fault& fault : c.faults)
            fs.inject(fault);

        test::LogCapture log;
        EXPECT_EQ(prefs.save(), c.saved);
        // The row with every write short expects success, so it would pass just as well if the
        // fault never struck. This check rules that out.
        EXPECT_GT(fs.injected(), 0) << "the fault was never reached";
        // Holds both ways: a failed save must log the line, and a successful one must not.
        EXPECT_EQ(log.hasError("stored preferences not saved"), !c.saved);
        if (c.left == Left::Old) {
            EXPECT_EQ(dir.read(Preferences::kFileName), oldBytes) << "the old record byte for byte";
        } else {
            // Read by a new object through the plain disk, so the value comes from the file and
            // not from what prefs still has in memory.
            EXPECT_EQ(Preferences(disk, dir.path()).getInt("count"), 2);
        }
        // With the removal failing as well, the temporary cannot be expected to be gone. c.name is
        // a plain pointer, so the std::string makes this compare the text and not the addresses.
        if (c.name != std::string("rename and the clean-up fail")) {
            EXPECT_FALSE(dir.exists(std::string(Preferences::kFileName) + ".tmp")) << "no temporary left";
        }

        // The same prefs object saves again, so a failed save must leave its values intact. Count
        // 3 is in neither earlier record, so finding it proves that this save wrote the file.
        fs.clear();
        prefs.setInt("count", 3);
        EXPECT_TRUE(prefs.save()) << "a healthy disk again";
        Preferences reloaded(disk, dir.path());
        EXPECT_EQ(reloaded.getInt("count"), 3);
        EXPECT_EQ(reloaded.getString("FrogRun_SAVE_DATA"), R"({"level":4,"money":250,"skins":[1,2,3]})");
    }
}

namespace {

// How many changing calls one save of the new record makes, counted on a model of its own.
int changesOfOneSave() {
    test::PowerCutFileSystem fs;
    Preferences prefs(fs, "data");
    fillOld(prefs);
    prefs.save();
    // Read after the first save, so the result covers only a save over an existing record, which
    // is the one the test below cuts short.
    int before = fs.changes();
    fillNew(prefs);
    prefs.save();
    return fs.changes() - before;
}

} // namespace

TEST(SaveFaults, APowerCutAtAnyPointOfASaveLeavesTheOldRecordOrTheNew) {
    const int steps = changesOfOneSave();
    ASSERT_GE(steps, 5) << "open, write, fsync, close, rename, folder fsync";
    // Both ends count: cut 0 lets no change of the save through, and cut equal to steps lets the
    // whole save finish before the power goes.
    for (int cut = 0; cut <= steps; ++cut) {
        for (test::PowerCutMode mode : test::allPowerCutModes()) {
            SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(steps) + " changes; " +
                         test::describe(mode));
            test::PowerCutFileSystem fs;
            {
                Preferences old(fs, "data");
                fillOld(old);
                ASSERT_TRUE(old.save());
            }
            bool saved = false;
            {
                // Takes the error lines of the interrupted save. It ends before the capture below
                // begins, which must see only what the reload logs.
                test::LogCapture quiet;
                Preferences prefs(fs, "data");
                fillNew(prefs);
                // Set after loading and filling, so the changes are counted from the start of the
                // save, as changesOfOneSave counts them.
                fs.cutAfter(cut);
                saved = prefs.save();
            }
            fs.powerCut(mode);

            test::LogCapture log;
            Preferences reloaded(fs, "data");
            EXPECT_TRUE(reloaded.setAsidePath().empty()) << "a torn or empty record was found";
            EXPECT_TRUE(log.errors().empty());
            // The default of -1 tells a missing record from both real ones.
            int count = reloaded.getInt("count", -1);
            EXPECT_TRUE(count == 1 || count == 2) << "count " << count;
            // Only this direction is required: a save that reported failure may still have got its
            // rename through, so count 2 without saved is fine.
            if (saved) {
                EXPECT_EQ(count, 2) << "a save reported done must survive";
            }
            // Only the new record has a volume, so finding it beside count 2 shows that the record
            // is not a mix of the two.
            if (count == 2) {
                EXPECT_FLOAT_EQ(reloaded.getFloat("volume"), 0.5f);
            }
        }
    }
}

// The model is strict enough to catch the usual mistake: rewriting the file in place without fsync.
TEST(SaveFaults, ThePowerCutModelCatchesAnInPlaceWrite) {
    test::PowerCutFileSystem fs;
    fs.putDurable("data/prefs.json", R"({"count":1})");
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(fs.openForWrite("data/prefs.json", file));
    std::size_t written = 0;
    ASSERT_TRUE(file->write(R"({"count":2})", written));
    // Closing a file does not make its bytes durable; only a sync does, and none was made.
    ASSERT_TRUE(file->close());
    fs.powerCut({test::LostData::Torn, test::LostEntries::Kept});
    std::string contents;
    ASSERT_TRUE(fs.readFile("data/prefs.json", contents));
    EXPECT_NE(contents, R"({"count":1})");
    EXPECT_NE(contents, R"({"count":2})") << "truncated and never synced: the record is torn";
}

// A rename not followed by a folder fsync may be undone, bringing back the old file.
TEST(SaveFaults, ThePowerCutModelUndoesAnUnsyncedRename) {
    test::PowerCutFileSystem fs;
    fs.putDurable("data/prefs.json", "old");
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(fs.openForWrite("data/prefs.json.tmp", file));
    std::size_t written = 0;
    ASSERT_TRUE(file->write("new", written));
    // With the bytes synced, only the folder's entries are still open to loss, which is what the
    // Undone mode takes back.
    ASSERT_TRUE(file->sync());
    ASSERT_TRUE(file->close());
    ASSERT_TRUE(fs.rename("data/prefs.json.tmp", "data/prefs.json"));
    fs.powerCut({test::LostData::Dropped, test::LostEntries::Undone});
    std::string contents;
    ASSERT_TRUE(fs.readFile("data/prefs.json", contents));
    EXPECT_EQ(contents, "old");
    EXPECT_FALSE(fs.exists("data/prefs.json.tmp")) << "its creation was undone too";
}
