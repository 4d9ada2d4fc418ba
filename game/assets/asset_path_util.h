#pragma once
// Where packaged resources live: each function puts its folder in front of a bare name (no extension).

#include <string>
#include <string_view>

namespace game {

struct AssetPathUtil {
    static std::string GetLevelConfigPath(std::string_view fileName) {
        return join("LevelConfig/", fileName);
    }
    static std::string GetLevelPrefabPath(std::string_view fileName) {
        return join("LevelPrefab/", fileName);
    }
    static std::string GetPlayerPath(std::string_view fileName) { return join("Player/", fileName); }
    static std::string GetEffectPath(std::string_view fileName) { return join("Effect/", fileName); }
    static std::string GetSoundPath(std::string_view fileName) { return join("Sound/", fileName); }
    static std::string GetTextruePath(std::string_view fileName) { return join("Textrues/", fileName); }

private:
    static std::string join(std::string_view folder, std::string_view name) {
        std::string path(folder);
        path += name;
        return path;
    }
};

} // namespace game
