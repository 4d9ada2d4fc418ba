// The physics components as object templates name them, with their fields.

#include "engine/io/component_registry.h"
#include "engine/physics/physics_components.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// Decodes `fields` (a JSON object) through the registry and applies them to a new component.
Component& addFromTemplate(const ComponentRegistry& registry, Object& o, const char* type,
                           const char* fields) {
    const ComponentType* t = registry.find(type);
    EXPECT_NE(t, nullptr) << type;
    Component& c = t->addTo(o);
    Json json = Json::parse(fields);
    // Each JSON name is looked up among the type's fields and goes through two steps: the reader
    // decodes the value into `field`, then apply() writes it to the component. Decoding alone
    // leaves the component unchanged.
    for (const auto& [name, value] : json.items()) {
        const FieldReader* reader = t->field(name);
        EXPECT_NE(reader, nullptr) << type << "." << name;
        // An unknown name is reported as a failure above and then skipped, since there is no
        // reader to decode with; the remaining fields are still applied.
        if (!reader) continue;
        FieldValue field;
        std::string error;
        EXPECT_TRUE(reader->decodeTree(value, field, error)) << type << "." << name << ": " << error;
        field.apply(c, {});
    }
    return c;
}

// The components are made by name through the registry and read back through their own getters, so
// a field registered under a wrong name or bound to the wrong setter shows up here.
TEST(PhysicsComponents, TemplatesSetTheirFields) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    Scene scene;
    Object& o = scene.createObject("runner");
    // The helper returns the base type and static_cast checks nothing at run time, so the class in
    // the cast must match the type name in the string.
    auto& capsule = static_cast<CapsuleCollider&>(addFromTemplate(
        registry, o, "CapsuleCollider",
        R"({"isTrigger": true, "center": [0, 0.8, 0], "radius": 0.3, "height": 1.6, "direction": "Z"})"));
    EXPECT_TRUE(capsule.isTrigger());
    EXPECT_EQ(capsule.center(), Vec3(0, 0.8f, 0));
    EXPECT_FLOAT_EQ(capsule.radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule.height(), 1.6f);
    // The axis is written in the template as the text "Z" and must come out as the enum value.
    EXPECT_EQ(capsule.direction(), Axis::Z);
    auto& box =
        static_cast<BoxCollider&>(addFromTemplate(registry, o, "BoxCollider", R"({"size": [1, 2, 3]})"));
    EXPECT_EQ(box.size(), Vec3(1, 2, 3));
    auto& sphere =
        static_cast<SphereCollider&>(addFromTemplate(registry, o, "SphereCollider", R"({"radius": 2})"));
    EXPECT_FLOAT_EQ(sphere.radius(), 2);
    auto& cc = static_cast<CharacterController&>(
        addFromTemplate(registry, o, "CharacterController",
                        R"({"slopeLimit": 60, "stepOffset": 0.1, "height": 1.5, "radius": 0.25})"));
    // The template gives 60 as a JSON integer, which the float field must accept as well as a
    // fraction like 0.1.
    EXPECT_FLOAT_EQ(cc.slopeLimit(), 60);
    EXPECT_FLOAT_EQ(cc.stepOffset(), 0.1f);
    EXPECT_FLOAT_EQ(cc.height(), 1.5f);
    EXPECT_FLOAT_EQ(cc.radius(), 0.25f);
    auto& rb = static_cast<RigidBody&>(
        addFromTemplate(registry, o, "RigidBody", R"({"useGravity": false, "isKinematic": true})"));
    EXPECT_FALSE(rb.useGravity());
    EXPECT_TRUE(rb.isKinematic());
}

} // namespace
