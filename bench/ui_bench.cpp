// Cost of the UI's two frame steps on a HUD-sized canvas: 200 images (some filled), 40 labels, 20 buttons,
// a nested canvas that overrides sorting.

#include "engine/core/scene.h"
#include "engine/platform/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace engine;

namespace {

// The UI system is declared before the scene attached to it, so it is destroyed after the scene.
// It is attached before the first object is created.
struct Hud {
    UiSystem ui{{540, 960}};
    Scene scene;
    Hud() {
        ui.attach(scene);
        Object& root = scene.createObject("UIRoot");
        root.addComponent<Canvas>();
        root.addComponent<CanvasScaler>();
        Object& popup = scene.createObject("Popup", &root);
        popup.addComponent<RectTransform>().stretchToParent();
        Canvas& c = popup.addComponent<Canvas>();
        // With a sorting order of its own the popup is drawn apart from the root canvas, which
        // gives BM_BuildDrawLists its second list.
        c.setOverrideSorting(true);
        c.setSortingOrder(5);
        for (int i = 0; i < 260; ++i) {
            std::string name = "E";
            name += std::to_string(i);
            // Every fourth element, 65 in all, goes under the popup and the other 195 under the
            // root.
            Object& o = scene.createObject(name, i % 4 == 0 ? &popup : &root);
            auto& rt = o.addComponent<RectTransform>();
            // Both anchors are the same point, so the size below is the element's full size.
            // Columns repeat after 10 and rows after 13, so elements 130 apart, such as 0 and 130,
            // land on the same spot.
            rt.setAnchors({float(i % 10) / 10, float(i % 13) / 13}, {float(i % 10) / 10, float(i % 13) / 13});
            rt.setSizeDelta({120, 60});
            if (i < 200) {
                Image& img = o.addComponent<Image>();
                // Of the 40 filled images half are radial and half horizontal.
                if (i % 5 == 0) {
                    img.setType(Image::Type::Filled);
                    img.setFillMethod(i % 10 == 0 ? Image::FillMethod::Radial360
                                                  : Image::FillMethod::Horizontal);
                    img.setFillAmount(0.6f);
                }
                if (i % 10 == 1) o.addComponent<Button>();
            } else {
                Text& t = o.addComponent<Text>();
                t.setText("Level " + std::to_string(i));
                t.setFontSize(32);
                t.setBestFit(i % 2 == 0);
            }
        }
    }
};

void BM_BuildDrawLists(benchmark::State& state) {
    Hud hud;
    std::size_t quads = 0;
    for (auto _ : state) {
        const auto& lists = hud.ui.buildDrawLists({540, 960});
        // Relies on the HUD giving at least two lists, one for the root canvas and one for the
        // popup.
        quads = lists[0].quads.size() + lists[1].quads.size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = double(quads);
}
BENCHMARK(BM_BuildDrawLists);

void BM_ProcessPointerHeld(benchmark::State& state) {
    Hud hud;
    Pointer pointer;
    // The press is applied once, at the centre of the canvas. The loop sends only moves to that
    // same point and never a release, so each iteration handles a pointer that is still held.
    pointer.apply({0, PointerEvent::Type::Down, {270, 480}});
    for (auto _ : state) {
        pointer.beginFrame();
        pointer.apply({0, PointerEvent::Type::Move, {270, 480}});
        hud.ui.processPointer(pointer);
    }
}
BENCHMARK(BM_ProcessPointerHeld);

} // namespace

BENCHMARK_MAIN();
