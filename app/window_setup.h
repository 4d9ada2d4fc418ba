#pragma once
// The game's window: its title and icon, where it opens (the last session's placement, kept in
// "window.json" in the data folder, or as large as the display allows) and remembering it at exit.

#include "app/install_paths.h"
#include "engine/platform/sdl/sdl_window.h"

#include <string>

namespace engine {
class FileSystem;
}

namespace app {

inline constexpr const char* kWindowFile = "window.json";
// What a player is told, in a message box and on stderr, when the graphics offer no OpenGL ES 3.
inline constexpr const char* kNoGlesMessage =
    "FrogRun needs OpenGL ES 3.0, which this computer's graphics driver does not offer.\n\n"
    "Install the OpenGL ES and EGL libraries of your graphics driver\n"
    "(on Debian and Ubuntu: sudo apt install libgles2 libegl1 libgl1-mesa-dri)\n"
    "or update the graphics driver, then start FrogRun again.";

// A missing window file opens the default window silently; a damaged one says so on an error line.
engine::WindowOptions gameWindowOptions(engine::FileSystem& files, const GameFolders& folders,
                                        const std::string& dataFolder);
// Writes where the window is now for the next launch; false, with an error line, when it cannot.
bool rememberWindow(engine::FileSystem& files, const std::string& dataFolder,
                    const engine::SdlWindow& window);

} // namespace app
