// Per-frame cost of the simulation steps: trigger detection along a course (one runner against 300
// still and 20 moving triggers), the runner's controller move, and animating a row of 11 characters.
// Goal: a frame of both steps well under 50 µs.

#include "engine/core/scene.h"
#include "engine/motion/animation_system.h"
#include "engine/motion/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Movement and the scene clock both use this fixed step, so an iteration simulates the same motion
// however long it takes in real time.
constexpr float kDt = 1.0f / 60.0f;

std::string numbered(const char* prefix, int n) {
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

// A level as the builder lays it out: level root, groups, parts, and a trigger child per part.
struct Course {
    // The world holds a reference to the scene, so the scene is declared first: it is built before
    // the world and destroyed after it. The pointers below refer to objects of this scene.
    Scene scene;
    PhysicsWorld world{scene};
    Object* runner = nullptr;
    // These are the "target" children that carry the capsules, not their "snake" parents, so
    // moveThings shifts each trigger relative to a parent that stays put.
    std::vector<Object*> snakes;

    Course() {
        Object& level = scene.createObject("Level");
        Object& road = scene.createObject("road", &level);
        // With the size taken as full edge lengths, the road's top lies at y = 0 (-0.5 + 0.5) and
        // it runs from z = -10 to 310, which covers the runner's whole range of 0 to 300.
        road.transform().setPosition({0, -0.5f, 150});
        road.addComponent<BoxCollider>().setSize({8, 1, 320});
        // Groups stand 10 apart and their parts 1 apart, so the 300 triggers lie one per unit of z
        // from 0 to 299 (group 29, part 9: 290 + 9).
        for (int g = 0; g < 30; ++g) {
            Object& group = scene.createObject(numbered("group", g), &level);
            group.transform().setLocalPosition({0, 0, g * 10.0f});
            for (int p = 0; p < 10; ++p) {
                Object& part = scene.createObject("part", &group);
                // The remainder picks one of three lanes: p = 0, 1, 2 gives x = -1.5, 0, 1.5, and
                // then the pattern repeats.
                part.transform().setLocalPosition({(p % 3 - 1) * 1.5f, 0, p * 1.0f});
                // Odd parts are turned by half a circle and even ones by 0, 30, 60, 90 or 120
                // degrees, so the boxes are a mix of axis-aligned and slanted ones.
                part.transform().setLocalEulerAngles({0, p % 2 ? 180.0f : 15.0f * p, 0});
                Object& trigger = scene.createObject("trigger", &part);
                trigger.transform().setLocalPosition({0, 0.5f, 0});
                auto& box = trigger.addComponent<BoxCollider>();
                box.setTrigger(true);
                box.setSize({1, 1, 0.5f});
            }
        }
        // The parents of the moving triggers are spread along the course from z = 20 to 286 (20 +
        // 19 * 14).
        for (int s = 0; s < 20; ++s) {
            Object& part = scene.createObject("snake", &level);
            part.transform().setLocalPosition({0, 0, 20 + s * 14.0f});
            Object& target = scene.createObject("target", &part);
            auto& capsule = target.addComponent<CapsuleCollider>();
            capsule.setTrigger(true);
            capsule.setDirection(Axis::Z);
            capsule.setRadius(0.3f);
            capsule.setHeight(1.5f);
            snakes.push_back(&target);
        }
        runner = &scene.createObject("runner");
        runner->transform().setPosition({0, 0, 0});
        runner->addComponent<RigidBody>();
        // A capsule 1.6 high centred at 0.8 has its lower end at the runner's own position. The
        // controller below is given the same shape; keep the two in step when changing either.
        auto& capsule = runner->addComponent<CapsuleCollider>();
        capsule.setCenter({0, 0.8f, 0});
        capsule.setRadius(0.3f);
        capsule.setHeight(1.6f);
        auto& cc = runner->addComponent<CharacterController>();
        cc.setCenter({0, 0.8f, 0});
        cc.setRadius(0.3f);
        cc.setHeight(1.6f);
        // The first pass over the new course is made here, so it is not part of any timed loop.
        world.detectTriggers();
    }

    // The frame number drives only the sideways sine. Movement along z adds to the stored
    // position, so the result depends on how often this was called, not just on `frame`.
    void moveThings(int frame) {
        Vec3 p = runner->transform().position();
        // The limit is tested before the step, so z may pass 300 by up to one step (6.5 / 60,
        // about 0.108) and goes back to 0 on the next call.
        p.z = p.z > 300 ? 0 : p.z + 6.5f * kDt;
        p.x = std::sin(frame * 0.05f) * 2;
        runner->transform().setPosition(p);
        for (std::size_t i = 0; i < snakes.size(); ++i) {
            Vec3 s = snakes[i]->transform().localPosition();
            // Each call moves the trigger back by 4 / 60, so it needs about 900 calls to get from
            // 0 to -60 and start over.
            s.z = s.z < -60 ? 0 : s.z - 4 * kDt;
            // The offset of 7 frames per index keeps the triggers from swaying in unison. The cast
            // keeps the sum a signed int instead of converting `frame` to the unsigned index type.
            s.x = std::sin((frame + static_cast<int>(i) * 7) * 0.1f) * 1.2f;
            snakes[i]->transform().setLocalPosition(s);
        }
    }
};

// Building the course is left out of the timing, but moveThings runs inside the loop, so the
// reported time holds the cost of moving 21 objects as well as the detection.
void BM_TriggerDetection(benchmark::State& state) {
    Course course;
    int frame = 0;
    for (auto _ : state) {
        course.moveThings(frame++);
        course.world.detectTriggers();
    }
    state.counters["colliders"] = static_cast<double>(course.world.colliderCount());
}
BENCHMARK(BM_TriggerDetection);

void BM_ControllerSimpleMove(benchmark::State& state) {
    Course course;
    auto* cc = course.runner->getComponent<CharacterController>();
    // The clock is advanced once and then left alone, so every iteration moves the runner at the
    // same scene time.
    course.scene.time().advance(kDt);
    int frame = 0;
    for (auto _ : state) {
        Vec3 p = cc->transform().position();
        // Sends the runner back to the start while it is still over the road, which goes on 10
        // units past this limit.
        if (p.z > 300) cc->transform().setPosition({0, 0, 0});
        cc->simpleMove({std::sin(frame++ * 0.05f) * 3, 0, 6.5f});
    }
}
BENCHMARK(BM_ControllerSimpleMove);

// A character model: 20 bones in four limbs of five, and two looping clips that move and turn
// every bone with 10 keys each.
std::string rowClip(const char* name, float phase) {
    std::ostringstream out;
    out << "{\"name\":\"" << name << "\",\"loop\":true,\"curves\":[";
    for (int b = 0; b < 20; ++b) {
        // Five consecutive bones share a limb, and the first of them is the limb's root: b = 5
        // gives "bone1" and b = 7 gives "bone1/b7". The paths must match the hierarchy that Row
        // builds.
        std::string path = numbered("bone", b / 5);
        if (b % 5) path += numbered("/b", b);
        for (const char* property : {"localPosition", "localRotation"}) {
            // Writes a comma before every curve but the first. Character 5 of the property name is
            // 'P' or 'R', so only the position curve of bone 0 goes without one.
            out << (b || property[5] == 'R' ? "," : "") << "{\"path\":\"" << path << "\",\"property\":\""
                << property << "\",\"keys\":[";
            for (int k = 0; k < 10; ++k) {
                // Each bone samples the sine from its own starting angle, so the curves differ.
                // Positions swing by up to 0.1 and rotations by up to 30, over keys at 0 to 0.9.
                float v = std::sin(k * 0.6f + phase + b);
                out << (k ? "," : "") << "{\"t\":" << k * 0.1f << ",\"v\":";
                if (property[5] == 'P')
                    out << "[0," << v * 0.1f << ",0]}";
                else
                    out << "[" << v * 30 << ",0,0]}";
            }
            out << "]}";
        }
    }
    out << "]}";
    return out.str();
}

// The two clips have the same curves and differ only in phase, so a cross-fade has different
// values to blend on the same bones.
std::string rowController() {
    return "{\"states\":[{\"name\":\"Idle_1\",\"clip\":" + rowClip("Idle_1", 0) +
           "},{\"name\":\"kiss_3\",\"clip\":" + rowClip("kiss_3", 1) + "}]}";
}

struct Row {
    Scene scene;
    AnimationSystem system{scene};
    std::vector<Animator*> animators;

    // The controller is parsed once and handed to all 11 animators, which together drive 220
    // bones.
    Row() {
        auto controller = parseAnimatorController(rowController(), "bench/row");
        for (int n = 0; n < 11; ++n) {
            Object& npc = scene.createObject(numbered("npc_", n + 1));
            for (int b = 0; b < 20; ++b) {
                // The limb's root is made at b = 0, 5, 10 and 15, before the four bones that look
                // it up by name to use it as their parent. Those four are siblings directly under
                // the root, not a chain.
                if (b % 5 == 0)
                    scene.createObject(numbered("bone", b / 5), &npc);
                else
                    scene.createObject(numbered("b", b), npc.find(numbered("bone", b / 5)));
            }
            auto& animator = npc.addComponent<Animator>();
            animator.setController(controller);
            animators.push_back(&animator);
        }
        scene.time().advance(kDt);
    }

    void frame(int frame) {
        // Now and then one character cross-fades to the other state.
        if (frame % 20 == 0) {
            // Frame 0 picks the first character, frame 20 the second, and frame 220 the first
            // again, so each one switches state once in 220 frames.
            Animator& a = *animators[(frame / 20) % animators.size()];
            a.crossFade(a.isName("Idle_1") ? "kiss_3" : "Idle_1", 0.25f);
        }
        system.step();
    }
};

void BM_AnimationRow(benchmark::State& state) {
    Row row;
    int frame = 0;
    for (auto _ : state)
        row.frame(frame++);
}
BENCHMARK(BM_AnimationRow);

// Both steps as one frame runs them.
void BM_AnimationAndTriggersFrame(benchmark::State& state) {
    // The row and the course have separate scenes and share only the frame number, which is raised
    // in the second call so that both steps see the same value.
    Row row;
    Course course;
    int frame = 0;
    for (auto _ : state) {
        row.frame(frame);
        course.moveThings(frame++);
        course.world.detectTriggers();
    }
}
BENCHMARK(BM_AnimationAndTriggersFrame);

} // namespace

BENCHMARK_MAIN();
