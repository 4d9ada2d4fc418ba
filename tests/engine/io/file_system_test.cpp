// The POSIX file system and the atomic whole-file replacement, with each step failing in turn.

#include "engine/io/file_system.h"
#include "tests/engine/io/io_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using Step = test::FailingFileSystem::Step;

// Runs the file calls on real temporary folders, then puts writeFileAtomic through a file system
// that fails or shortens one chosen step. The new contents go to a temporary file beside the
// target, which is synced, closed and renamed over it before the folder is synced. The rename is
// the dividing line: a failure up to it must leave the old file, and a failure after it finds the
// new one in place.
TEST(PosixFileSystem, WritesReadsListsAndRemoves) {
    test::TempFolder dir;
    PosixFileSystem fs;
    ASSERT_TRUE(fs.makeDirectories(dir.file("a/b/c")));
    EXPECT_TRUE(fs.makeDirectories(dir.file("a/b"))) << "an existing folder is success";
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end. The 0xff byte is not valid UTF-8, so the contents must pass through as raw bytes.
    std::string bytes("one\0two\xff", 8);
    ASSERT_TRUE(writeFileAtomic(fs, dir.file("a/b/data.bin"), bytes));
    std::string back;
    ASSERT_TRUE(fs.readFile(dir.file("a/b/data.bin"), back));
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(fs.isFile(dir.file("a/b/data.bin")));
    EXPECT_FALSE(fs.isFile(dir.file("a/b/c")));
    EXPECT_TRUE(fs.exists(dir.file("a/b/c")));

    std::vector<std::string> names;
    ASSERT_TRUE(fs.list(dir.file("a/b"), names));
    // The folder c is listed along with the file, and the exact comparison would also show a
    // leftover temporary.
    EXPECT_EQ(names, (std::vector<std::string>{"c", "data.bin"})) << "sorted, no temporary left behind";

    ASSERT_TRUE(fs.remove(dir.file("a/b/data.bin")));
    EXPECT_FALSE(fs.exists(dir.file("a/b/data.bin")));
}

TEST(PosixFileSystem, FailuresNameThePathAndTheCause) {
    test::TempFolder dir;
    PosixFileSystem fs;
    std::string contents;
    IoStatus missing = fs.readFile(dir.file("absent"), contents);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.reason().find("absent"), std::string::npos);
    // This is the system's own text for the error, so the reason must carry the cause as well as
    // the path.
    EXPECT_NE(missing.reason().find("No such file"), std::string::npos);
    EXPECT_FALSE(fs.remove(dir.file("absent")));
    std::vector<std::string> names;
    EXPECT_FALSE(fs.list(dir.file("absent"), names));
    dir.write("file", "x");
    EXPECT_FALSE(fs.makeDirectories(dir.file("file"))) << "a file in the way";
    EXPECT_FALSE(fs.makeDirectories(dir.file("file/sub")));
    // The atomic write does not create missing folders; a caller has to make them first.
    EXPECT_FALSE(writeFileAtomic(fs, dir.file("no/such/folder/f"), "x"));
}

// Every way of reading a whole file gives the same bytes: small files (read), large ones (mapped, and read
// straight into their buffer in slices), an empty one; and a missing file fails with its name.
TEST(PosixFileSystem, ReadsWholeFilesAsTextBytesOrAMapping) {
    test::TempFolder dir;
    PosixFileSystem fs;
    // Well over the size from which files are mapped, and 17 bytes more so that the end does not
    // fall on a round boundary.
    std::string large(PosixFileSystem::kMapFrom * 3 + 17, '\0');
    // i * 7 alone repeats every 256 bytes, which would make all 4096-byte stretches equal. Adding
    // i / 4096 sets neighbours apart: byte 0 is 0 and byte 4096 is 1, so a slice put in the wrong
    // place is noticed.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    for (const std::string& contents : {std::string("small\0file", 10), large, std::string()}) {
        dir.write("f", contents);
        std::string text;
        ASSERT_TRUE(fs.readFile(dir.file("f"), text));
        EXPECT_EQ(text, contents);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(fs.readFileBytes(dir.file("f"), bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), contents);
        std::shared_ptr<const FileBytes> mapped;
        ASSERT_TRUE(fs.mapFile(dir.file("f"), mapped));
        // This holds for the empty file too, although mmap itself refuses a length of zero.
        ASSERT_NE(mapped, nullptr);
        EXPECT_EQ(std::string(mapped->view().begin(), mapped->view().end()), contents);
    }
    std::shared_ptr<const FileBytes> mapped;
    IoStatus missing = fs.mapFile(dir.file("absent"), mapped);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.reason().find("absent"), std::string::npos);
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(fs.readFileBytes(dir.file("absent"), bytes));
}

// A file system that only reads (a test's fault layer) still hands out bytes and mappings.
TEST(FileSystem, BytesAndMappingsGoThroughReadFileByDefault) {
    test::TempFolder dir;
    dir.write("f", "abc");
    // The fault concerns writes only, so reading works as usual and the defaults built on readFile
    // can be tested.
    test::FailingFileSystem fs(Step::ShortWrites);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(fs.readFileBytes(dir.file("f"), bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    std::shared_ptr<const FileBytes> mapped;
    ASSERT_TRUE(fs.mapFile(dir.file("f"), mapped));
    EXPECT_EQ(mapped->size(), 3u);
    EXPECT_FALSE(fs.mapFile(dir.file("absent"), mapped));
}

TEST(AtomicWrite, ShortWritesStillWriteEverything) {
    test::TempFolder dir;
    test::FailingFileSystem fs(Step::ShortWrites);
    ASSERT_TRUE(writeFileAtomic(fs, dir.file("f"), "a longer record"));
    // Each write may take only part of the bytes, so the rest must be sent from where the last one
    // stopped. A single write would leave just the beginning of the record.
    EXPECT_EQ(dir.read("f"), "a longer record");
}

TEST(AtomicWrite, AFailingStepLeavesTheOldFileAndNoTemporary) {
    struct Case {
        Step step;
        const char* reason;
    };
    // These are the steps up to and including the rename. A write that makes no progress must end
    // in an error, as repeating it would never finish.
    const Case cases[] = {
        {Step::Open, "injected open"},  {Step::Write, "injected write"}, {Step::NoProgress, "no progress"},
        {Step::Sync, "injected fsync"}, {Step::Close, "injected close"}, {Step::Rename, "injected rename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new folder for each case keeps a leftover of one failure from affecting the next.
        test::TempFolder dir;
        dir.write("record", "old record");
        test::FailingFileSystem fs(c.step);
        IoStatus status = writeFileAtomic(fs, dir.file("record"), "new record");
        EXPECT_FALSE(status);
        EXPECT_NE(status.reason().find(c.reason), std::string::npos) << status.reason();
        EXPECT_EQ(dir.read("record"), "old record");
        // The temporary's name is the target's with .tmp added, so this checks that it is removed
        // after the failure.
        EXPECT_FALSE(dir.exists("record.tmp"));
    }
}

TEST(AtomicWrite, AFailedFolderSyncIsReportedAfterTheNewFileIsInPlace) {
    test::TempFolder dir;
    dir.write("record", "old");
    test::FailingFileSystem fs(Step::SyncDirectory);
    IoStatus status = writeFileAtomic(fs, dir.file("record"), "new");
    // A false status therefore does not prove that the old contents are still there; a caller that
    // needs to know must read the file.
    EXPECT_FALSE(status) << "durability could not be confirmed, so it is not success";
    EXPECT_EQ(dir.read("record"), "new");
}

TEST(Paths, ParentAndJoin) {
    EXPECT_EQ(parentDirectory("a/b/c.json"), "a/b");
    // A bare name lies in the current folder, so its parent is "." and not an empty string, while
    // the parent of a file in the root keeps its slash.
    EXPECT_EQ(parentDirectory("c.json"), ".");
    EXPECT_EQ(parentDirectory("/c.json"), "/");
    EXPECT_EQ(joinPath("a", "b"), "a/b");
    EXPECT_EQ(joinPath("a/", "b"), "a/b");
    // An empty folder adds no slash, since "/b" would point to the root instead of a relative
    // path.
    EXPECT_EQ(joinPath("", "b"), "b");
}
