#pragma once
// A headless engine with the packaged assets, the course parts registered, a runner the parts can reach
// (GameLevelMgr::Own) and recorders standing in for the sound group and the vibrator.

#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/runtime/engine.h"
#include "game/audio/sound_extension.h"
#include "game/audio/vibrator.h"
#include "game/builder/game_level_mgr.h"
#include "game/parts/part_components.h"
#include "game/player/player.h"
#include "tests/engine/io/io_test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test {

struct RecordedFeedback : game::SoundPort, game::VibrationPort {
    std::vector<std::string> sounds;
    std::vector<long> vibrations;
    void PlaySound(std::string_view name) override { sounds.emplace_back(name); }
    void Vibrate(long milliseconds) override { vibrations.push_back(milliseconds); }
};

inline engine::EngineOptions courseOptions(const TempFolder& data) {
    engine::EngineOptions options;
    const char* root = std::getenv("FROG_SOURCE_DIR");
    options.assetsFolder = std::string(root ? root : ".") + "/assets";
    options.dataFolder = data.path();
    return options;
}

class CourseScene {
public:
    CourseScene() {
        game::registerPartComponents(engine.registry());
        scene().setService<game::SoundPort>(&feedback);
        scene().setService<game::VibrationPort>(&feedback);
        runnerObject = &scene().createObject("runner");
        runnerObject->setTag("Player");
        runnerObject->addComponent<engine::CharacterController>();
        runnerObject->addComponent<engine::CapsuleCollider>();
        runner = &runnerObject->addComponent<game::Player>();
        runner->SetData(std::make_shared<game::UnitData>(), {0, 0, 0}, {0, 0, 150});
        runner->Data()->State = game::PlayerState::Move;
        game::GameLevelMgr::Instance(scene()).Own = runner;
        moveRunner({0, 0, -20});
    }

    engine::Scene& scene() { return engine.scene(); }
    game::UnitData& data() { return *runner->Data(); }

    // A copy of "LevelPrefab/<name>" at `position` (under `parent` when given); fails the test without one.
    engine::Object& place(const std::string& name, engine::Vec3 position = {0, 0, 0},
                          engine::Object* parent = nullptr) {
        engine::Object* part = engine.templates().instantiate("LevelPrefab/" + name, scene(), parent);
        if (!part) {
            ADD_FAILURE() << "no template LevelPrefab/" << name;
            part = &scene().createObject("missing " + name);
        }
        part->transform().setLocalPosition(position);
        return *part;
    }
    // The runner's placement; contacts follow in the next frame's trigger step.
    void moveRunner(engine::Vec3 position) { runnerObject->transform().setPosition(position); }
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i)
            engine.frame();
    }
    // Frames of real time (1/60 s each), whatever the time scale.
    void seconds(double realSeconds) { frames(static_cast<int>(realSeconds * 60.0 + 0.5)); }

    TempFolder dataFolder;
    RecordedFeedback feedback;
    engine::Engine engine{std::make_unique<engine::HeadlessDisplay>(), courseOptions(dataFolder)};
    engine::Object* runnerObject = nullptr;
    game::Player* runner = nullptr;
};

} // namespace test
