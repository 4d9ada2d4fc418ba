// frog_spritegen: writes the game's UI sprites as PNG files, run by the build.
//   frog_spritegen OUTDIR [NAME...]   writes OUTDIR/NAME.png for each name (every sprite when none is given)
//   frog_spritegen --list             prints each sprite's name and look

#include "engine/io/file_system.h"
#include "tools/spritegen/sprites.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frog_spritegen OUTDIR [NAME...] | --list\n");
        return 2;
    }
    std::string first = argv[1];
    if (first == "--list") {
        for (const spritegen::SpriteInfo& s : spritegen::spriteCatalogue())
            std::printf("%.*s\t%.*s\n", int(s.name.size()), s.name.data(), int(s.look.size()), s.look.data());
        return 0;
    }
    std::filesystem::path folder = first;
    engine::PosixFileSystem files;
    if (engine::IoStatus made = files.makeDirectories(folder.string()); !made) {
        std::fprintf(stderr, "frog_spritegen: %s\n", made.reason().c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i)
        names.emplace_back(argv[i]);
    if (names.empty())
        for (const spritegen::SpriteInfo& s : spritegen::spriteCatalogue())
            names.emplace_back(s.name);
    int status = 0;
    for (const std::string& name : names) {
        auto picture = spritegen::drawSprite(name);
        if (!picture) {
            std::fprintf(stderr, "frog_spritegen: no sprite is named \"%s\" (--list shows them)\n",
                         name.c_str());
            status = 1;
            continue;
        }
        std::string error;
        if (!spritegen::writePngFile((folder / (name + ".png")).string(), *picture, error)) {
            std::fprintf(stderr, "frog_spritegen: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
