#include "engine/platform/data_folder.h"

#include <SDL.h>

namespace engine {

std::string defaultDataFolder(const std::string& organisation, const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) return {};
    std::string result(path);
    SDL_free(path);
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

} // namespace engine
