// One frame of the engine's core steps with 1,000 updating components and 500 running tweens:
// the cost per component update, per tween step, and the heap allocations a warm frame makes
// (the goal is none), counted by bench/allocation_counter.h.

#include "bench/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/motion/tweens.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {

using namespace engine;

constexpr int kComponents = 1000;
constexpr int kTweens = 500;
constexpr float kFrame = 1.0f / 60.0f;

// A trivial per-frame behaviour.
struct Spinner : Component {
    float angle = 0.0f;
    void update() override { angle += scene().time().deltaTime() * 90.0f; }
};

// The scene of the benchmark: components on one set of objects, endless tweens on another.
struct World {
    Scene scene;
    Tweens tweens{scene};
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);

    ~World() { scene.clear(); }
    World(int components, int tweenCount) {
        for (int i = 0; i < components; ++i)
            scene.createObject("c").addComponent<Spinner>();
        // A fifth of the tweens in pairs inside looping timed sequences, the rest on their own.
        const int sequences = tweenCount / 5;
        for (int i = 0; i < sequences; ++i) {
            Object& o = scene.createObject("s");
            tweens.sequence(&o)
                .append(tweens.moveLocalX(o, -240.0f, 1.0f))
                .append(tweens.moveLocalX(o, 0.0f, 1.0f))
                .appendCallback([] {})
                .setLoops(-1);
        }
        for (int i = 0; i < tweenCount - 2 * sequences; ++i) {
            Object& o = scene.createObject("t");
            switch (i % 4) {
            case 0:
                tweens.moveLocal(o, {1, 2, 3}, 1.0f).setLoops(-1);
                break;
            case 1:
                tweens.rotateLocal(o, {0, 90, 0}, 0.7f).setLoops(-1).setEase(Ease::InOutSine);
                break;
            case 2:
                tweens.scale(o, 2.0f, 0.5f).setLoops(-1).setEase(Ease::OutBack);
                break;
            default: {
                float* v = &values[i];
                tweens.to<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.9f, &o).setLoops(-1);
                break;
            }
            }
        }
    }

    // The engine's frame order, minus input, animation, physics and rendering.
    void frame() {
        scene.time().advance(kFrame);
        scene.runPendingStarts();
        scene.runUpdates();
        tweens.stepSequencesAndTimers();
        tweens.stepTweens();
        scene.runLateUpdates();
        scene.destroyPending();
    }
    void motionSteps() {
        scene.time().advance(kFrame);
        tweens.stepSequencesAndTimers();
        tweens.stepTweens();
    }
    void warmUp() {
        for (int i = 0; i < 120; ++i)
            frame();
    }
};

// Seconds per item, shown by the benchmark library with a unit prefix (ns).
benchmark::Counter perItem(benchmark::State& state, int items) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * items,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Heap allocations per warm frame, counted over frames outside the timed loop.
template <class Frame>
double allocationsPerFrame(Frame frame) {
    constexpr int kFrames = 600;
    long long before = bench::allocations.load();
    for (int i = 0; i < kFrames; ++i)
        frame();
    return static_cast<double>(bench::allocations.load() - before) / kFrames;
}

void BM_Frame(benchmark::State& state) {
    World world(kComponents, kTweens);
    world.warmUp();
    for (auto _ : state)
        world.frame();
    state.counters["allocs_per_frame"] = allocationsPerFrame([&] { world.frame(); });
    state.counters["motions"] = world.tweens.activeCount(); // 300 tweens + 100 sequences of 2
}
BENCHMARK(BM_Frame);

void BM_ComponentUpdates(benchmark::State& state) {
    World world(kComponents, 0);
    world.warmUp();
    for (auto _ : state)
        world.scene.runUpdates();
    state.counters["per_component"] = perItem(state, kComponents);
}
BENCHMARK(BM_ComponentUpdates);

void BM_TweenSteps(benchmark::State& state) {
    World world(0, kTweens);
    world.warmUp();
    for (auto _ : state)
        world.motionSteps();
    state.counters["per_tween"] = perItem(state, kTweens);
    state.counters["allocs_per_frame"] = allocationsPerFrame([&] { world.motionSteps(); });
}
BENCHMARK(BM_TweenSteps);

// A tween step against the loop one would write by hand over the same values: 500 floats, or 500
// objects' local positions, eased out-quad (the tweens' default) from 0 to 1 over 0.9 s, restarting.
float outQuad(float t) {
    return t * (2.0f - t);
}

void BM_FloatTweens(benchmark::State& state) {
    Scene scene;
    Tweens tweens{scene};
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[std::size_t(i)];
        tweens.to<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.9f).setLoops(-1);
    }
    for (auto _ : state) {
        scene.time().advance(kFrame);
        tweens.stepTweens();
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["per_value"] = perItem(state, kTweens);
    scene.clear();
}
BENCHMARK(BM_FloatTweens);

void BM_FloatsEasedByHand(benchmark::State& state) {
    // Each value keeps its own time, as each tween does.
    std::vector<float> values(kTweens, 0.0f), from(kTweens, 0.0f), to(kTweens, 1.0f), elapsed(kTweens, 0.0f);
    const float duration = 0.9f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            float t = elapsed[i] + kFrame;
            if (t >= duration) t -= duration;
            elapsed[i] = t;
            values[i] = from[i] + (to[i] - from[i]) * outQuad(t / duration);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["per_value"] = perItem(state, kTweens);
}
BENCHMARK(BM_FloatsEasedByHand);

// The same hand loop with the two calls a value tween cannot do without: the curve picked once as a
// function, and the value handed to a setter the caller gave (here one that writes the float). What is
// left between this and BM_FloatTweens is the tween's own bookkeeping.
void BM_FloatsEasedByHandThroughASetter(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f), from(kTweens, 0.0f), to(kTweens, 1.0f), elapsed(kTweens, 0.0f);
    std::vector<InplaceFunction<void(float)>> setters;
    for (float& v : values)
        setters.emplace_back([p = &v](float x) { *p = x; });
    const EaseFunction ease = easeFunction(Ease::OutQuad);
    const float duration = 0.9f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            float t = elapsed[i] + kFrame;
            if (t >= duration) t -= duration;
            elapsed[i] = t;
            setters[i](from[i] + (to[i] - from[i]) * ease(t / duration));
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["per_value"] = perItem(state, kTweens);
}
BENCHMARK(BM_FloatsEasedByHandThroughASetter);

void BM_PositionTweens(benchmark::State& state) {
    Scene scene;
    Tweens tweens{scene};
    for (int i = 0; i < kTweens; ++i)
        tweens.moveLocal(scene.createObject("t"), {1, 2, 3}, 0.9f).setLoops(-1);
    for (auto _ : state) {
        scene.time().advance(kFrame);
        tweens.stepTweens();
    }
    state.counters["per_value"] = perItem(state, kTweens);
    scene.clear();
}
BENCHMARK(BM_PositionTweens);

void BM_PositionsEasedByHand(benchmark::State& state) {
    Scene scene;
    std::vector<Object*> objects;
    for (int i = 0; i < kTweens; ++i)
        objects.push_back(&scene.createObject("t"));
    std::vector<float> elapsed(kTweens, 0.0f);
    const Vec3 from{0, 0, 0}, to{1, 2, 3};
    const float duration = 0.9f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            float t = elapsed[i] + kFrame;
            if (t >= duration) t -= duration;
            elapsed[i] = t;
            objects[i]->transform().setLocalPosition(from + (to - from) * outQuad(t / duration));
        }
    }
    state.counters["per_value"] = perItem(state, kTweens);
    scene.clear();
}
BENCHMARK(BM_PositionsEasedByHand);

} // namespace

BENCHMARK_MAIN();
