// frog_soundgen: writes the game's sound clips as WAV files, run by the build.
//   frog_soundgen OUTDIR [NAME...]   writes OUTDIR/NAME.wav for each name (every clip when none is given)
//   frog_soundgen --list             prints each clip's name, length and what it sounds like

#include "engine/io/file_system.h"
#include "tools/soundgen/clips.h"
#include "tools/soundgen/wav.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

int list() {
    for (const soundgen::ClipInfo& clip : soundgen::clipCatalogue()) {
        const auto samples = soundgen::synthesise(clip.name);
        const double seconds = static_cast<double>(samples->size()) / soundgen::kSampleRate;
        std::printf("%.*s\t%.2f s\t%.*s\n", int(clip.name.size()), clip.name.data(), seconds,
                    int(clip.sound.size()), clip.sound.data());
    }
    return 0;
}

bool writeClip(const std::filesystem::path& folder, const std::string& name) {
    const auto samples = soundgen::synthesise(name);
    if (!samples) {
        std::fprintf(stderr, "frog_soundgen: no clip is named \"%s\" (--list shows them)\n", name.c_str());
        return false;
    }
    std::string error;
    if (!soundgen::writeWavFile(folder / (name + ".wav"), *samples, soundgen::kSampleRate, error)) {
        std::fprintf(stderr, "frog_soundgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: frog_soundgen OUTDIR [NAME...] | --list\n");
        return argc < 2 ? 2 : 0;
    }
    if (std::string(argv[1]) == "--list") return list();

    const std::filesystem::path folder = argv[1];
    engine::PosixFileSystem files;
    if (engine::IoStatus made = files.makeDirectories(folder.string()); !made) {
        std::fprintf(stderr, "frog_soundgen: %s\n", made.reason().c_str());
        return 1;
    }
    bool ok = true;
    if (argc == 2) {
        for (const soundgen::ClipInfo& clip : soundgen::clipCatalogue())
            ok = writeClip(folder, std::string(clip.name)) && ok;
    }
    for (int i = 2; i < argc; ++i)
        ok = writeClip(folder, argv[i]) && ok;
    return ok ? 0 : 1;
}
