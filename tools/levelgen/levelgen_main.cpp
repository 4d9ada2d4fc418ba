// frog_levelgen: writes the game's level table from the course design.
//   frog_levelgen ASSETS_DIR   writes ASSETS_DIR/Cfg/LevelTable.json
// The file is committed; run it after changing the design (docs/levels.md). The level-group file is
// exported from the authoring scenes by the build (frogrun-author export).

#include "engine/io/file_system.h"
#include "tools/levelgen/course_design.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    engine::PosixFileSystem fs;
    engine::IoStatus status = fs.makeDirectories(path.parent_path().string());
    if (status) status = engine::writeFileAtomic(fs, path.string(), text);
    if (!status) std::fprintf(stderr, "frog_levelgen: %s\n", status.reason().c_str());
    return status.ok();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frog_levelgen ASSETS_DIR\n");
        return 2;
    }
    std::filesystem::path assets = argv[1];
    return writeFile(assets / "Cfg" / "LevelTable.json", levelgen::levelTableText(levelgen::designCourse()))
               ? 0
               : 1;
}
