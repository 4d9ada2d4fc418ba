// frog_vertexanim: bakes the scenery's vertex animations into ".bytes" files, run by the build.
//   frog_vertexanim OUTDIR [NAME...]   writes OUTDIR/NAME.bytes for each name (every one when none is given)
//   frog_vertexanim --list             prints each animation's name, size and look

#include "engine/io/file_system.h"
#include "tools/vertexanim/bakes.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Turns the command line into a list of names, then bakes and writes them one at a time, so a name
// that fails does not stop those after it. Returns 2 when no argument is given, 1 when the folder
// cannot be made or some name failed, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frog_vertexanim OUTDIR [NAME...] | --list\n");
        return 2;
    }
    std::string first = argv[1];
    if (first == "--list") {
        for (const vertexanim::BakeInfo& b : vertexanim::bakeCatalogue()) {
            // The sizes come from a real bake, not the catalogue: flag_wave has 16 x 8 cells of 6
            // corners, so 768 per frame.
            auto animation = vertexanim::bake(b.name);
            // A string_view need not end in a null, so its length goes along as the int that %.*s
            // expects.
            std::printf("%.*s\t%d vertices, %d frames, %.2f s\t%.*s\n", int(b.name.size()), b.name.data(),
                        animation ? animation->vertexCount() : 0, animation ? animation->frameCount() : 0,
                        animation ? double(animation->length()) : 0.0, int(b.look.size()), b.look.data());
        }
        return 0;
    }
    std::filesystem::path folder = first;
    engine::PosixFileSystem files;
    if (engine::IoStatus made = files.makeDirectories(folder.string()); !made) {
        std::fprintf(stderr, "frog_vertexanim: %s\n", made.reason().c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i)
        names.emplace_back(argv[i]);
    // Reached with only OUTDIR given, since names start at argument 2.
    if (names.empty())
        for (const vertexanim::BakeInfo& b : vertexanim::bakeCatalogue())
            names.emplace_back(b.name);
    int status = 0;
    for (const std::string& name : names) {
        auto animation = vertexanim::bake(name);
        if (!animation) {
            std::fprintf(stderr, "frog_vertexanim: no animation is named \"%s\" (--list shows them)\n",
                         name.c_str());
            // Stays 1 even if later names succeed, so the build sees the failure.
            status = 1;
            continue;
        }
        std::string error;
        if (!vertexanim::writeBake((folder / (name + ".bytes")).string(), *animation, error)) {
            std::fprintf(stderr, "frog_vertexanim: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
