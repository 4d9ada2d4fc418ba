#pragma once
// The level tools' tests: the game's headless engine with the authoring components, its packaged part
// templates, and a few helpers that write authoring scenes as text.

#include "game/authoring/authoring_components.h"
#include "game/authoring/authoring_scene.h"
#include "game/authoring/level_group_export.h"
#include "tests/game/play_engine.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test {

// A scene of folders; each folder's text is the JSON array of its children.
inline std::string sceneOf(const std::vector<std::pair<std::string, std::string>>& folders,
                           const std::string& rootExtra = "") {
    std::string text =
        R"({"name":"scene","components":[{"type":"ExportLevelGroupMono"}])" + rootExtra + R"(,"children":[)";
    for (std::size_t i = 0; i < folders.size(); ++i)
        text += (i ? "," : "") + std::string(R"({"name":")") + folders[i].first + R"(","children":)" +
                folders[i].second + "}";
    return text + "]}";
}

// A group object with its length and the given children (a JSON array's contents).
inline std::string groupOf(const std::string& name, const std::string& parts, const std::string& extra = "",
                           float length = 20) {
    return R"({"name":")" + name + R"(","components":[{"type":"LevelGroupLength","Length":)" +
           std::to_string(length) + "}]" + extra + R"(,"children":[)" + parts + "]}";
}

inline std::string diamondAt(float x, float z, const std::string& extra = "") {
    return R"({"name":"diamond","template":"LevelPrefab/diamond","position":[)" + std::to_string(x) + ",0," +
           std::to_string(z) + "]" + extra + "}";
}

class AuthoringTest : public ::testing::Test {
protected:
    AuthoringTest() { game::registerAuthoringComponents(play.engine->registry()); }

    // The scene's records; a failure names the findings when it does not load.
    game::LevelGroupConfigList exported(const std::string& text) {
        game::AuthoringScenes scenes(play.scene());
        game::AuthoringFindings errors;
        bool loaded = scenes.loadText(text, "scene.json", errors);
        EXPECT_TRUE(loaded) << (errors.empty() ? std::string() : errors.front().line());
        return game::MergeScenes(scenes.exportAll());
    }

    PlayEngine play;
};

} // namespace test
