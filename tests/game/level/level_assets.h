#pragma once
// Packaged resources for level tests: a temporary assets folder behind the engine's Resources and
// TemplateLibrary, registered as the scene's services as the engine does.

#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "tests/engine/io/io_test_support.h"

#include <string>

namespace test {

class LevelAssets {
public:
    explicit LevelAssets(engine::Scene& scene) {
        scene.setService<engine::FileSystem>(&fs);
        scene.setService<engine::Resources>(&resources);
        scene.setService<engine::TemplateLibrary>(&templates);
    }
    // A JSON resource at a path without extension ("Cfg/ParamTable").
    void text(const std::string& path, const std::string& contents) {
        folder.write(path + ".json", contents);
    }
    void remove(const std::string& path) { std::filesystem::remove(folder.file(path + ".json")); }
    // A template of one empty object named after the path's last part.
    void prefab(const std::string& path) {
        text(path, R"({"name":")" + path.substr(path.rfind('/') + 1) + R"("})");
    }

    TempFolder folder;
    engine::PosixFileSystem fs;
    engine::Resources resources{fs, folder.path()};
    engine::ComponentRegistry registry;
    engine::TemplateLibrary templates{resources, registry};
};

} // namespace test
