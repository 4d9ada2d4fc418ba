// Every reader of a resource goes through the file layer: with the disk failing under it, each gives
// nothing and an error line naming its file, and the failing read is the file layer's.

#include "engine/audio/audio_clip.h"
#include "engine/io/file_system.h"
#include "engine/io/resources.h"
#include "engine/platform/scripted_input.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/log_capture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
const std::string kFont = std::string(kFontFolder) + "/DejaVuSans.ttf";

struct Reader {
    const char* name;
    std::string file;                      // what the error line names
    std::function<bool(FileSystem&)> read; // true when it gave something
};

std::vector<Reader> readers() {
    return {
        {"font file", kFont, [](FileSystem& fs) { return Font::loadFile(fs, kFont) != nullptr; }},
        {"UI font by name", kFont,
         [](FileSystem& fs) {
             UiSystem ui;
             ui.setFontFolder(kFontFolder);
             ui.setFileSystem(&fs);
             return ui.font("DejaVuSans") != nullptr;
         }},
        {"image file", "/tmp/x.png",
         [](FileSystem& fs) { return loadTextureFile(fs, "/tmp/x.png") != nullptr; }},
        {"sound file", "/tmp/x.wav",
         [](FileSystem& fs) { return AudioClip::loadWavFile(fs, "/tmp/x.wav") != nullptr; }},
        {"input script", "/tmp/x.json",
         [](FileSystem& fs) { return ScriptedInput::load(fs, "/tmp/x.json").has_value(); }},
        // Sprites, sound clips, baked animations, templates, tables and level groups are resources.
        {"resource text", "DejaVuSans.ttf",
         [](FileSystem& fs) {
             Resources resources(fs, kFontFolder);
             return resources.text("DejaVuSans.ttf", ResourceKind::Bytes).has_value();
         }},
        {"resource bytes", "DejaVuSans.ttf",
         [](FileSystem& fs) {
             Resources resources(fs, kFontFolder);
             return resources.bytes("DejaVuSans.ttf", ResourceKind::Bytes).has_value();
         }},
    };
}

TEST(ResourceReads, AFailingDiskGivesNothingAndAnErrorLineForEveryReader) {
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        PosixFileSystem disk;
        test::FaultyFileSystem files(disk);
        files.inject({test::FaultKind::Read, 1, EIO, true});
        test::LogCapture log;
        EXPECT_FALSE(reader.read(files));
        EXPECT_GE(files.calls(test::FaultKind::Read), 1);
        EXPECT_TRUE(log.hasError(reader.file)) << (log.errors().empty() ? "no error line" : log.errors()[0]);
    }
}

TEST(ResourceReads, AHealthyDiskUnderTheLayerReadsTheFont) {
    PosixFileSystem disk;
    test::FaultyFileSystem files(disk);
    UiSystem ui;
    ui.setFontFolder(kFontFolder);
    ui.setFileSystem(&files);
    EXPECT_NE(ui.font("DejaVuSans"), nullptr);
    EXPECT_EQ(files.calls(test::FaultKind::Read), 1);
}

} // namespace
