// frog_fontgen: writes the game's image fonts, a PNG picture and a JSON description each, run by the build.
//   frog_fontgen OUTDIR [NAME...] [--font TTF]   writes OUTDIR/NAME.png and OUTDIR/NAME.json (every font
//                                                when no name is given), outlines from TTF
//   frog_fontgen --list                          prints each font's name, characters and look

#include "engine/io/file_system.h"
#include "tools/spritegen/image_fonts.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frog_fontgen OUTDIR [NAME...] [--font TTF] | --list\n");
        return 2;
    }
    std::string first = argv[1];
    if (first == "--list") {
        for (const spritegen::ImageFontInfo& f : spritegen::imageFontCatalogue())
            std::printf("%.*s\t%.*s\t%.*s\n", int(f.name.size()), f.name.data(), int(f.characters.size()),
                        f.characters.data(), int(f.look.size()), f.look.data());
        return 0;
    }
    std::filesystem::path folder = first;
    std::string ttf = spritegen::kDefaultOutlineFont;
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--font" && i + 1 < argc)
            ttf = argv[++i];
        else
            names.push_back(arg);
    }
    if (names.empty())
        for (const spritegen::ImageFontInfo& f : spritegen::imageFontCatalogue())
            names.emplace_back(f.name);
    engine::PosixFileSystem files;
    if (engine::IoStatus made = files.makeDirectories(folder.string()); !made) {
        std::fprintf(stderr, "frog_fontgen: %s\n", made.reason().c_str());
        return 1;
    }
    int status = 0;
    for (const std::string& name : names) {
        std::string error;
        auto font = spritegen::drawImageFont(name, ttf, error);
        bool ok = font && spritegen::writePngFile((folder / (name + ".png")).string(), font->picture, error);
        if (ok) {
            engine::IoStatus written =
                engine::writeFileAtomic(files, (folder / (name + ".json")).string(), font->description);
            if (!written) error = written.reason(), ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "frog_fontgen: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
