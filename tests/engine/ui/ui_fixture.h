#pragma once
// A scene with the UI service and one scaled root canvas, plus helpers to build elements and press.

#include "engine/core/scene.h"
#include "engine/platform/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>
#include <string>

namespace test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui.setFontFolder("/usr/share/fonts/truetype/dejavu"); // the game's come from its resources
        ui.attach(scene);
        canvasObject = &scene.createObject("Canvas");
        canvas = &canvasObject->addComponent<engine::Canvas>();
        canvasObject->addComponent<engine::CanvasScaler>();
    }

    engine::Object& element(const std::string& name, engine::Object* parent, engine::Vec2 position,
                            engine::Vec2 size) {
        engine::Object& o = scene.createObject(name, parent ? parent : canvasObject);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.setAnchoredPosition(position);
        rt.setSizeDelta(size);
        return o;
    }
    engine::Image& imageAt(const std::string& name, engine::Object* parent, engine::Vec2 position,
                           engine::Vec2 size) {
        return element(name, parent, position, size).addComponent<engine::Image>();
    }

    // One frame of pointer input: events applied, then the UI's input step.
    void pointerFrame(std::initializer_list<engine::PointerEvent> events) {
        pointer.beginFrame();
        for (const auto& e : events)
            pointer.apply(e);
        ui.processPointer(pointer);
    }
    void press(engine::Vec2 p) { pointerFrame({{0, engine::PointerEvent::Type::Down, p}}); }
    void move(engine::Vec2 p) { pointerFrame({{0, engine::PointerEvent::Type::Move, p}}); }
    void release(engine::Vec2 p) { pointerFrame({{0, engine::PointerEvent::Type::Up, p}}); }
    void tap(engine::Vec2 p) {
        press(p);
        release(p);
    }

    // The centre of the 540 x 960 screen: canvas point (0, 0).
    static constexpr engine::Vec2 kCentre{270, 480};

    engine::UiSystem ui{{540, 960}}; // outlives the scene, whose canvases unregister as they go
    engine::Scene scene;
    engine::Pointer pointer;
    engine::Object* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace test
