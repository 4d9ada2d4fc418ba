// frog_levelgen: writes the game's level-group file and level table from the course design.
//   frog_levelgen ASSETS_DIR   writes ASSETS_DIR/LevelConfig/LevelGroup.json and
//   ASSETS_DIR/Cfg/LevelTable.json
// The files are committed; run it after changing the design (docs/levels.md).

#include "tools/levelgen/course_design.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "frog_levelgen: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        std::fprintf(stderr, "frog_levelgen: cannot rename to %s: %s\n", path.c_str(), ec.message().c_str());
    return !ec;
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
