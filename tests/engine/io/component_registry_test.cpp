// Component registration: the ways to declare fields, and definition mistakes reported at start-up.

#include "engine/core/scene.h"
#include "engine/io/object_template.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Defines component types in a registry, parses JSON templates against it and instantiates them in
// a scene, so a field is judged by the value that reaches a real component. Image derives from
// Renderer to show that an inherited member can be declared for the derived type. The last test
// stays with the registry and reads the error lines its definitions leave in a captured log.
struct Renderer : Component {
    Color color;
};

// Gives each way of declaring a field a target: the inherited color, the private m_alpha behind
// its setter, and plain members that a lambda fills.
struct Image : Renderer {
    float alpha() const { return m_alpha; }
    void setAlpha(float a) { m_alpha = a; }
    int fillSteps = 0;
    std::string sprite;

private:
    float m_alpha = 1;
};

} // namespace

TEST(ComponentRegistry, InheritedMembersSettersAndCallablesAreFields) {
    ComponentRegistry registry;
    // The value type is spelled out for the lambda, while the setter is passed without one.
    registry.define<Image>("Image")
        .field("color", &Renderer::color)
        .property("alpha", &Image::setAlpha)
        .property<int>("fill", [](Image& image, int steps) { image.fillSteps = steps * 2; });
    auto image = parseObjectTemplate(
        R"({"components": [{"type": "Image", "color": [0, 0, 1], "alpha": 0.5, "fill": 3}]})", "i", registry);
    ASSERT_TRUE(image);
    Scene scene;
    Image* made = image->instantiate(scene)->getComponent<Image>();
    ASSERT_NE(made, nullptr);
    // The template gives three numbers, and the missing fourth, alpha, becomes 1.
    EXPECT_EQ(made->color, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(made->alpha(), 0.5f);
    // 3 is doubled by the lambda, so 6 shows that the callable ran and the number was not simply
    // stored.
    EXPECT_EQ(made->fillSteps, 6);
}

TEST(ComponentRegistry, FieldsAreAssignedInDeclaredOrder) {
    ComponentRegistry registry;
    // "autoFill" sorts before "sprite" in a JSON object, yet it must see the sprite already set.
    registry.define<Image>("Image")
        .property<std::string>("sprite",
                               [](Image& image, std::string name) { image.sprite = std::move(name); })
        .property<bool>("autoFill", [](Image& image, bool on) {
            if (on) image.fillSteps = static_cast<int>(image.sprite.size());
        });
    auto image = parseObjectTemplate(
        R"({"components": [{"type": "Image", "autoFill": true, "sprite": "frog"}]})", "i", registry);
    ASSERT_TRUE(image);
    Scene scene;
    // "frog" has 4 letters. Had autoFill been applied first, the sprite would still be empty and
    // the result 0.
    EXPECT_EQ(image->instantiate(scene)->getComponent<Image>()->fillSteps, 4);
}

TEST(ComponentRegistry, DefinitionMistakesAreErrorLinesAndTheFirstDefinitionStays) {
    ComponentRegistry registry;
    // Must exist before the definitions, since they report their mistakes as they run.
    test::LogCapture log;
    registry.define<Image>("Image").field("color", &Renderer::color);
    // The chain can go on after a refused definition, but its field must not reach the Image
    // already registered.
    registry.define<Renderer>("Image").field("other", &Renderer::color);
    registry.define<Image>("Picture").field("color", &Image::color).field("color", &Image::fillSteps);
    registry.define<Image>("Photo").field("type", &Image::fillSteps).field("enabled", &Image::fillSteps);
    EXPECT_TRUE(log.hasError("component type \"Image\" defined twice"));
    EXPECT_TRUE(log.hasError("field \"color\" defined twice"));
    EXPECT_TRUE(log.hasError("\"type\" is a reserved template key"));
    EXPECT_TRUE(log.hasError("\"enabled\" is a reserved template key"));
    // One for the repeated type, one for the repeated field and two for the reserved keys.
    EXPECT_EQ(log.errors().size(), 4u);

    ASSERT_NE(registry.find("Image"), nullptr);
    EXPECT_NE(registry.find("Image")->field("color"), nullptr);
    EXPECT_EQ(registry.find("Image")->field("other"), nullptr);
    // Both fields were refused, yet the type itself stays registered, with no fields.
    EXPECT_EQ(registry.find("Photo")->fields().size(), 0u);
    // The names come back sorted: Picture was defined before Photo but is listed after it.
    EXPECT_EQ(registry.typeNames(), (std::vector<std::string>{"Image", "Photo", "Picture"}));
    EXPECT_EQ(registry.find("Missing"), nullptr);
}
