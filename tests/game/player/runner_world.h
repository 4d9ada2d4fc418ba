#pragma once
// A bare scene with what the runner needs: tweens, animation, a pointer, a main camera behind the
// start point, and a runner built in code with the model the character templates have (twelve body
// parts, clothes of ids 1 and 2, "frog_prince"). `frame()` steps it in the engine's order.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator.h"
#include "engine/motion/tweens.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/player.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// A controller with one looping one-second state per name (each clip named after its state).
inline std::shared_ptr<const engine::AnimatorController> controllerOf(const std::vector<std::string>& names,
                                                                      std::vector<std::string> triggers) {
    std::vector<engine::AnimatorState> states;
    for (const std::string& name : names) {
        auto clip =
            std::make_shared<engine::AnimationClip>(name, 1.0f, true, std::vector<engine::AnimationCurve>{});
        states.push_back(engine::AnimatorState{name, clip, 1, true});
    }
    return std::make_shared<engine::AnimatorController>(
        "test", std::move(states), std::vector<engine::AnimatorTransition>{}, std::move(triggers), 0);
}

inline std::shared_ptr<const engine::AnimatorController> runnerController() {
    return controllerOf({"Idle", "Run_1", "Run_2", "Run_3", "Walk_1", "Walk_2", "Walk_3", "Dead", "Kiss",
                         "BeKiss", "Result_1"},
                        {"Result_2", "Result_3"});
}

inline const std::vector<std::string>& bodyPartNames() {
    static const std::vector<std::string> names = {
        "FP_Animal_01a", "FP_Animal_01b", "FP_Animal_01c", "FP_Animal_01d", "FP_Animal_01e", "FP_Animal_01f",
        "FP_Man_01a",    "FP_Man_01b",    "FP_Man_01c",    "FP_Man_01d",    "FP_Man_01e",    "FP_Man_01f"};
    return names;
}

// The model the character templates have, under `runner`: twelve body parts (each with a mesh on a child),
// clothes of ids 1 and 2 in both versions, and "frog_prince" beside it. Returns the model's controller.
inline engine::Animator* addRunnerModel(engine::Scene& scene, engine::Object& runner) {
    engine::Object* model = &scene.createObject("model", &runner);
    for (const std::string& name : bodyPartNames()) {
        engine::Object& part = scene.createObject(name, model);
        engine::Object& piece = scene.createObject(name + "_mesh", &part);
        piece.addComponent<engine::MeshRenderer>();
    }
    for (const char* version : {"animal_", "people_"})
        for (const char* garment : {"hat_", "clothes_", "pants_", "shoeL_", "shoeR_"})
            for (const char* id : {"1", "2"})
                scene.createObject(std::string(version) + garment + id, model);
    scene.createObject("frog_prince", &runner);
    engine::Animator* animator = &model->addComponent<engine::Animator>();
    animator->setController(runnerController());
    return animator;
}

class RunnerWorld {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    RunnerWorld() {
        scene.setService<engine::Pointer>(&pointer);
        cameraObject = &scene.createObject("Main Camera");
        cameraObject->setTag("MainCamera");
        camera = &cameraObject->addComponent<engine::Camera>();
        cameraObject->transform().setPosition(engine::Vec3(0, 6, 17));
        cameraObject->transform().setEulerAngles(engine::Vec3(25, 0, 0));

        runner = &scene.createObject("player_1");
        capsule = &runner->addComponent<engine::CapsuleCollider>();
        capsule->setCenter(engine::Vec3(0, 0.9f, 0));
        capsule->setRadius(0.4f);
        capsule->setHeight(1.8f);
        cc = &runner->addComponent<engine::CharacterController>();
        runner->addComponent<engine::RigidBody>();
        player = &runner->addComponent<game::Player>();
        animator = addRunnerModel(scene, *runner);
        model = &animator->object();
    }

    // The scene's objects go while the subsystems they reach still exist.
    ~RunnerWorld() { scene.clear(); }

    // A new run as the level builder starts it: record, start and finish points, Init.
    std::shared_ptr<game::UnitData> newRun() {
        auto data = std::make_shared<game::UnitData>();
        data->Speed = game::PlayerDefine::Speed;
        player->SetData(data, engine::Vec3(0, 0, 25), engine::Vec3(0, 0, 150));
        player->Init();
        return data;
    }

    // One frame of `dt` game seconds, the pointer's events applied first.
    void frame(std::vector<engine::PointerEvent> events = {}, float dt = kDt) {
        pointer.beginFrame();
        for (const auto& e : events)
            pointer.apply(e);
        scene.time().advance(dt);
        scene.runPendingStarts();
        scene.runUpdates();
        tweens.stepSequencesAndTimers();
        tweens.stepTweens();
        animation.step();
        scene.runLateUpdates();
        scene.destroyPending();
    }
    void frames(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i)
            frame({}, dt);
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    static engine::PointerEvent down(float x, float y) {
        return {0, engine::PointerEvent::Type::Down, {x, y}};
    }
    static engine::PointerEvent move(float x, float y) {
        return {0, engine::PointerEvent::Type::Move, {x, y}};
    }
    static engine::PointerEvent up(float x, float y) { return {0, engine::PointerEvent::Type::Up, {x, y}}; }

    bool shown(const std::string& name) const {
        engine::Object* o = model->find(name);
        return o && o->activeSelf();
    }
    std::vector<std::string> shownParts() const {
        std::vector<std::string> out;
        for (const std::string& name : bodyPartNames())
            if (shown(name)) out.push_back(name);
        return out;
    }

    engine::Scene scene;
    engine::Tweens tweens{scene};
    engine::AnimationSystem animation{scene};
    engine::Pointer pointer;
    engine::Object* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::Object* runner = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::CharacterController* cc = nullptr;
    game::Player* player = nullptr;
    engine::Object* model = nullptr;
    engine::Animator* animator = nullptr;
};

} // namespace test
