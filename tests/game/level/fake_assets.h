#pragma once
// An in-memory stand-in for the packaged resources: texts by path, and templates that are plain named
// objects.

#include "engine/core/scene.h"
#include "game/level/asset_source.h"

#include <map>
#include <set>
#include <string>

namespace test {

class FakeAssets : public game::AssetSource {
public:
    std::map<std::string, std::string> texts;
    std::set<std::string> templates;
    int copies = 0;

    std::optional<std::string> LoadText(const std::string& path) override {
        auto it = texts.find(path);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    engine::Object* Instantiate(engine::Scene& scene, const std::string& path) override {
        if (!templates.count(path)) return nullptr;
        ++copies;
        return &scene.createObject(path.substr(path.rfind('/') + 1) + "(Clone)");
    }
};

} // namespace test
