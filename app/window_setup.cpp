// The game's window options and its remembered placement.

#include "app/window_setup.h"

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace app {

namespace {
// Prepares the options a window opens with, and stores the window's placement for the next launch.
// Both functions build the same path from the data folder and kWindowFile, so the text
// rememberWindow formats is what gameWindowOptions later parses. Icon and placement are each
// optional: if one cannot be loaded, that option keeps its default and the options are still
// returned.
constexpr const char* kIcon = "UI/Sprites/skin_frog"; // the frog's face, also the desktop entry's icon
}

engine::WindowOptions gameWindowOptions(engine::FileSystem& files, const GameFolders& folders,
                                        const std::string& dataFolder) {
    engine::WindowOptions options;
    options.title = "FrogRun";
    options.fitDisplay = true;
    options.noGlesMessage = kNoGlesMessage;
    engine::Resources resources(files, folders.assets);
    resources.setGeneratedFolder(folders.generated);
    // A missing or undecodable icon is passed over without an error line from this function.
    if (auto bytes = resources.bytes(kIcon, engine::ResourceKind::Image)) {
        if (auto picture = engine::decodeTexture(*bytes, kIcon)) {
            options.icon.width = picture->width;
            options.icon.height = picture->height;
            options.icon.rgba = picture->pixels;
        }
    }
    std::string file = dataFolder + "/" + kWindowFile;
    if (files.exists(file)) {
        std::string text;
        if (engine::IoStatus read = files.readFile(file, text); !read)
            engine::log::errorf(file, ": cannot be read (", read.reason(), "); the default window opens");
        else
            options.placement = engine::parseWindowPlacement(text, file);
    }
    return options;
}

bool rememberWindow(engine::FileSystem& files, const std::string& dataFolder,
                    const engine::SdlWindow& window) {
    std::string file = dataFolder + "/" + kWindowFile;
    // The placement is taken from the live window, so call this before the window is destroyed.
    engine::IoStatus written =
        engine::writeFileAtomic(files, file, engine::formatWindowPlacement(window.placement()));
    if (!written) engine::log::errorf(file, ": the window's placement cannot be kept: ", written.reason());
    return written.ok();
}

} // namespace app
