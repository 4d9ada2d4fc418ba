// frog_levelgen: writes the game's level-group file and level table from the course design.
//   frog_levelgen ASSETS_DIR   writes ASSETS_DIR/LevelConfig/LevelGroup.json and
//   ASSETS_DIR/Cfg/LevelTable.json
// The files are committed; run it after changing the design (docs/levels.md).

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
    levelgen::Course course = levelgen::designCourse();
    bool ok = writeFile(assets / "LevelConfig" / "LevelGroup.json", levelgen::levelGroupText(course)) &&
              writeFile(assets / "Cfg" / "LevelTable.json", levelgen::levelTableText(course));
    return ok ? 0 : 1;
}
