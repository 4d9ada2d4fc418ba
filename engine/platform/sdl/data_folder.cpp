/*
 * Asks SDL for the user's writable folder for an application and returns it without its trailing
 * slash, or empty when SDL or the folder is unavailable.
 */
#include "engine/platform/data_folder.h"

#include "engine/platform/sdl/sdl_library.h"

namespace engine {

std::string defaultDataFolder(const std::string& organisation, const std::string& application) {
    if (!openSdl()) return {};
    char* path = sdl().GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) return {};
    std::string result(path);
    sdl().free(path);
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

} // namespace engine
