// Component registration: factories, fields, setters and enums declared once, read from JSON.

#include "engine/core/scene.h"
#include "engine/io/component_registry.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

enum class Lane { Left, Middle, Right };

struct Marker : Component {
    int count = 0;
    Vec3 center{0};
    Lane lane = Lane::Middle;
    Handle<Object> target;
    float size() const { return m_size; }
    void setSize(float s) { m_size = s; }

private:
    float m_size = 1;
};

} // namespace

TEST(ComponentRegistry, DefinedFieldsDecodeAndApply) {
    ComponentRegistry registry;
    registry.defineEnum<Lane>({{"Left", Lane::Left}, {"Middle", Lane::Middle}, {"Right", Lane::Right}});
    registry.define<Marker>("Marker")
        .field("count", &Marker::count)
        .field("center", &Marker::center)
        .field("lane", &Marker::lane)
        .field("target", &Marker::target)
        .property("size", &Marker::setSize);
    const ComponentType* type = registry.find("Marker");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->fields().size(), 5u);

    Scene scene;
    Object& object = scene.createObject("o");
    auto& marker = static_cast<Marker&>(type->addTo(object));
    std::string error;
    for (auto [name, text] :
         {std::pair{"count", "7"}, {"center", "[1,2,3]"}, {"lane", "\"Right\""}, {"size", "2.5"}}) {
        FieldValue value;
        ASSERT_TRUE(type->field(name)->decode(Json::parse(text), value, error)) << error;
        value.apply(marker, {});
    }
    EXPECT_EQ(marker.count, 7);
    EXPECT_EQ(marker.center, Vec3(1, 2, 3));
    EXPECT_EQ(marker.lane, Lane::Right);
    EXPECT_FLOAT_EQ(marker.size(), 2.5f);
}
