// Object templates: decoding, copies and their references, and bad input that leaves nothing behind.

#include "engine/core/scene.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "tests/support/log_capture.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The fixture registers these by name in this order, which is also the order in which the error
// for a bad lane lists them.
enum class Lane { Left, Middle, Right };

// Reaches the decoder by two routes: center and isTrigger are public members set through member
// pointers, while the private m_size can be set only through setSize, so it is registered as a
// property.
struct Box : Component {
    Vec3 center{0};
    bool isTrigger = false;
    Vec3 size() const { return m_size; }
    void setSize(const Vec3& s) { m_size = s; }

private:
    // Starts at 1 on each axis, unlike the [1, 2, 1] in kRunner, so the size check fails if the
    // setter is never called.
    Vec3 m_size{1};
};

// Holds values that need different decoding: text, a handle to an object, a handle to a component,
// lists of both handles and numbers, an enum, a color and a rotation. The last three members are
// not registered, so template text cannot set them; awake() fills them as evidence for the tests.
struct Mover : Component {
    std::string label;
    Handle<Object> target;
    Handle<Box> box;
    std::vector<Handle<Object>> waypoints;
    std::vector<float> speeds;
    Lane lane = Lane::Middle;
    Color tint;
    Quat turn{1, 0, 0, 0};
    int awakeCalls = 0;
    bool targetSetAtAwake = false;
    std::string labelAtAwake;
    // Takes a snapshot of the fields at the moment of waking. Once instantiate() has returned, the
    // fields alone could not tell whether they were set before or after this call.
    void awake() override {
        ++awakeCalls;
        targetSetAtAwake = static_cast<bool>(target);
        labelAtAwake = label;
    }
};

// Registers both component types anew for each test, so a test shares no registrations with
// another one.
struct Fixture {
    ComponentRegistry registry;
    Fixture() {
        registry.defineEnum<Lane>({{"Left", Lane::Left}, {"Middle", Lane::Middle}, {"Right", Lane::Right}});
        // The strings given here are the keys that template text must use. A different spelling,
        // such as "centre" for "center", is an unknown field.
        registry.define<Box>("Box")
            .field("center", &Box::center)
            .field("isTrigger", &Box::isTrigger)
            .property("size", &Box::setSize);
        registry.define<Mover>("Mover")
            .field("label", &Mover::label)
            .field("target", &Mover::target)
            .field("box", &Mover::box)
            .field("waypoints", &Mover::waypoints)
            .field("speeds", &Mover::speeds)
            .field("lane", &Mover::lane)
            .field("tint", &Mover::tint)
            .field("turn", &Mover::turn);
    }
    // The default source "t" is what the bad input cases look for in error lines. It also stands
    // in as the name of a root that gives none, hence messages such as object "t/C" for a child C.
    std::shared_ptr<const ObjectTemplate> parse(std::string_view text, std::string_view source = "t") {
        return parseObjectTemplate(text, source, registry);
    }
};

// Reference strings are paths found from the Runner: "Body/Head" goes down two levels, "." is the
// Runner itself, and null is an empty handle. They name objects that come later in the text, so
// they can be resolved only once the tree is known. Head is inactive and the Box of Shadow is
// disabled, so that both switches are seen to be read separately.
constexpr const char* kRunner = R"({
  "name": "Runner", "tag": "Player", "layer": 3,
  "position": [0, 0, 25], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [
    { "type": "Mover", "label": "run", "target": "Body/Head", "box": "Body",
      "waypoints": ["Body", ".", null], "speeds": [1, 2.5], "lane": "Right", "tint": "#FF0000", "turn": [0, 0, 0, 1] }
  ],
  "children": [
    { "name": "Body", "components": [{ "type": "Box", "center": [0, 1, 0], "isTrigger": true, "size": [1, 2, 1] }],
      "children": [{ "name": "Head", "active": false }] },
    { "name": "Shadow", "components": [{ "type": "Box", "enabled": false }] }
  ]
})";

} // namespace

TEST(ObjectTemplate, BuildsTheTreeWithPlacementComponentsAndFields) {
    Fixture f;
    auto runner = f.parse(kRunner);
    ASSERT_TRUE(runner);
    Scene scene;
    Object& level = scene.createObject("Level");
    // The copy goes under Level, which is why its path below is "Level/Runner" and not just
    // "Runner".
    Object* copy = runner->instantiate(scene, &level);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &level);
    EXPECT_EQ(copy->path(), "Level/Runner");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_TRUE(approximately(copy->transform().localPosition(), Vec3(0, 0, 25)));
    // The rotation is given in degrees: 90 about y turns the forward direction to +x. The
    // comparison is approximate because the turn goes through floating-point trigonometry.
    EXPECT_TRUE(approximately(copy->transform().forward(), Vec3(1, 0, 0)));
    EXPECT_EQ(copy->transform().localScale(), Vec3(2));
    // Body and Shadow are the direct children; Head is a child of Body and is not counted here.
    ASSERT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(copy->child(1)->name(), "Shadow");
    Object* head = copy->find("Body/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->activeSelf());

    // Needs no null check on find("Body"), because the path "Body/Head" was just found through it.
    Box* body = copy->find("Body")->getComponent<Box>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->center, Vec3(0, 1, 0));
    EXPECT_TRUE(body->isTrigger);
    EXPECT_EQ(body->size(), Vec3(1, 2, 1));
    EXPECT_FALSE(copy->find("Shadow")->getComponent<Box>()->enabled());

    Mover* mover = copy->getComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->label, "run");
    EXPECT_EQ(mover->speeds, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(mover->lane, Lane::Right);
    // "#FF0000" has no alpha digits, and the expected alpha is 1, so a color without them is
    // opaque.
    EXPECT_EQ(mover->tint, (Color{1, 0, 0, 1}));
    // The text [0, 0, 0, 1] must equal the identity, so the scalar part comes last in a template.
    // Read with the scalar first, the same numbers would be a half turn about z.
    EXPECT_EQ(mover->turn, identityQuat());

    // The parent belongs to the first scene while the copy is asked for in this one. The call must
    // give null and leave the scene without even a partly built tree.
    Scene other;
    test::LogCapture log;
    EXPECT_EQ(runner->instantiate(other, &level), nullptr);
    EXPECT_TRUE(log.hasError("belongs to another scene"));
    EXPECT_EQ(other.objectCount(), 0u);
}

// Handles are stored as paths in the template and must be resolved anew for each copy. A handle
// resolved once and then copied would make b point into a.
TEST(ObjectTemplate, ReferencesResolveToTheObjectsOfTheirOwnCopy) {
    Fixture f;
    auto runner = f.parse(kRunner);
    ASSERT_TRUE(runner);
    Scene scene;
    Object* a = runner->instantiate(scene);
    Object* b = runner->instantiate(scene);
    ASSERT_TRUE(a && b);
    for (Object* copy : {a, b}) {
        Mover* mover = copy->getComponent<Mover>();
        EXPECT_EQ(mover->target.get(), copy->find("Body/Head"));
        EXPECT_EQ(mover->box.get(), copy->find("Body")->getComponent<Box>());
        ASSERT_EQ(mover->waypoints.size(), 3u);
        EXPECT_EQ(mover->waypoints[0].get(), copy->find("Body"));
        EXPECT_EQ(mover->waypoints[1].get(), copy);
        // A null entry keeps its place in the list as an empty handle, so the list still has three
        // entries and later indexes do not shift.
        EXPECT_FALSE(mover->waypoints[2]);
    }
    EXPECT_NE(a->getComponent<Mover>()->target.get(), b->getComponent<Mover>()->target.get());
}

// All changes to the first copy are made before the second is created. If a change reached the
// template's own data, it would therefore show up in b.
TEST(ObjectTemplate, CopiesAreIndependentOfEachOtherAndOfTheTemplate) {
    Fixture f;
    auto runner = f.parse(kRunner);
    ASSERT_TRUE(runner);
    Scene scene;
    Object* a = runner->instantiate(scene);
    a->getComponent<Mover>()->speeds.push_back(9);
    a->getComponent<Mover>()->label = "changed";
    a->find("Body")->getComponent<Box>()->center = Vec3(5);
    // Only the object in copy a gets the new name. The references of b are still looked up by
    // "Body/Head" as written in the template.
    a->find("Body")->setName("Renamed");
    a->transform().setLocalPosition(Vec3(7));

    Object* b = runner->instantiate(scene);
    EXPECT_EQ(b->getComponent<Mover>()->label, "run");
    EXPECT_EQ(b->getComponent<Mover>()->speeds.size(), 2u);
    EXPECT_EQ(b->find("Body")->getComponent<Box>()->center, Vec3(0, 1, 0));
    EXPECT_TRUE(approximately(b->transform().localPosition(), Vec3(0, 0, 25)));
    EXPECT_EQ(b->getComponent<Mover>()->target.get(), b->find("Body/Head")) << "found by template names";

    // With a gone, the target of b must still be live, which would fail if it pointed at an object
    // of a.
    scene.destroyImmediate(a);
    EXPECT_TRUE(b->getComponent<Mover>()->target);
}

TEST(ObjectTemplate, ComponentsWakeOnlyAfterTheirFieldsAreSet) {
    Fixture f;
    auto runner = f.parse(kRunner);
    ASSERT_TRUE(runner);
    Scene scene;
    Mover* mover = runner->instantiate(scene)->getComponent<Mover>();
    // No scene update has run, so the single call was made inside instantiate().
    EXPECT_EQ(mover->awakeCalls, 1);
    EXPECT_TRUE(mover->targetSetAtAwake);
    EXPECT_EQ(mover->labelAtAwake, "run");

    // Waking is put off for an object that starts inactive. Its fields are set at once all the
    // same, and setActive(true) is what triggers awake().
    auto asleep =
        f.parse(R"({"name": "Idle", "active": false, "components": [{"type": "Mover", "label": "x"}]})");
    Object* idle = asleep->instantiate(scene);
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_EQ(idle->getComponent<Mover>()->awakeCalls, 0);
    idle->setActive(true);
    // labelAtAwake starts empty, so "x" shows both that awake() ran on activation and that the
    // label was already there.
    EXPECT_EQ(idle->getComponent<Mover>()->labelAtAwake, "x");
}

// Each text goes through the parser alone. A failure must give a null template and exactly one
// error line, which names the template and holds the expected fragment.
TEST(ObjectTemplate, BadInputIsOneErrorLineAndNoObject) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Collider"}]})", R"(object "t": unknown component type "Collider")"},
        {R"({"children": [{"name": "C", "components": [{"type": "Box", "centre": [0, 0, 0]}]}]})",
         R"(object "t/C": component "Box": unknown field "centre")"},
        {R"({"components": [{"type": "Mover", "target": "Nobody"}]})",
         R"(reference "Nobody" names no object)"},
        {R"({"components": [{"type": "Mover", "box": "C"}], "children": [{"name": "C"}]})",
         "names an object without a"},
        {R"({"components": [{"type": "Mover", "waypoints": ["C", "D"]}], "children": [{"name": "C"}]})",
         R"(reference "D" names no object)"},
        {R"({"name": "t", "components": [ {"type": "Box", "isTrigger": 1 ]})",
         R"(template "t": JSON does not parse)"},
        {R"({"components": [{"type": "Box", "isTrigger": "yes"}]})", R"(field "isTrigger": expected a bool)"},
        {R"({"components": [{"type": "Mover", "lane": "Up"}]})", "expected one of Left, Middle, Right"},
        {R"({"components": [{"type": "Mover", "speeds": [1, null]}]})", "element 1: expected a number"},
        {R"({"components": [{"type": "Mover", "target": 3}]})", "expected a reference"},
        {R"({"position": [0, 0]})", R"(object "t": "position": expected a Vec3)"},
        {R"({"children": [{"name": "A", "colour": 1}]})", R"(object "t/A": unknown key "colour")"},
        // of several unknown keys or fields the first in key order is named, wherever it stands in the text
        {R"({"zone": 1, "colour": 1, "name": "t"})", R"(object "t": unknown key "colour")"},
        {R"({"components": [{"type": "Box", "zone": 1, "centre": 0}]})", R"(unknown field "centre")"},
        {R"({"layer": 40})", "is not in 0..31"},
        {R"({"components": {"type": "Box"}})", R"("components": expected an array)"},
        {R"({"components": [{"center": [0, 0, 0]}]})", R"(component without a "type")"},
        {R"({"children": [{"template": "Effect/spark"}]})",
         R"(nested template "Effect/spark" cannot be loaded)"},
        {"[]", "expected an object"},
    };
    Fixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scene scene;
        // Made anew in each round, so the count below covers only the lines of this case.
        test::LogCapture log;
        EXPECT_FALSE(f.parse(c.text));
        // Stops the test when the count is wrong, because the messages below read errors()[0].
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_TRUE(log.hasError(R"(template "t")")) << log.errors()[0];
        EXPECT_TRUE(log.hasError(c.expected)) << log.errors()[0];
        EXPECT_EQ(scene.objectCount(), 0u);
    }
}

namespace {
// Without the environment variable the path is relative to the working directory, so the tests
// must then be run from the top of the source tree. The null check is needed because a std::string
// must not be built from a null pointer.
std::string fixtureFolder() {
    const char* source = std::getenv("FROG_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/engine/io/fixtures/templates";
}
} // namespace

TEST(TemplateLibrary, LoadsOnceAndNestsOtherTemplates) {
    Fixture f;
    PosixFileSystem fs;
    Resources resources(fs, fixtureFolder());
    TemplateLibrary library(resources, f.registry);
    auto gate = library.load("LevelPrefab/gate");
    ASSERT_TRUE(gate);
    // Comparing shared pointers compares addresses, so this holds only if the second load returns
    // the very same template and not an equal one.
    EXPECT_EQ(library.load("LevelPrefab/gate"), gate) << "decoded once";
    // The gate uses the nested template under both Left and Right, yet it is cached once: the gate
    // plus one nested template makes 2.
    EXPECT_EQ(library.cachedCount(), 2u) << "the nested template is cached too";

    Scene scene;
    Object* a = library.instantiate("LevelPrefab/gate", scene);
    Object* b = library.instantiate("LevelPrefab/gate", scene);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "Gate");
    Object* spark = a->find("Left/Spark");
    ASSERT_NE(spark, nullptr) << "the nested root takes the name given where it is used";
    // The position and the scale are checked as a pair: the first is set where the template is
    // used, the second is kept from the nested template itself.
    EXPECT_TRUE(approximately(spark->transform().localPosition(), Vec3(0, 1, 0)));
    EXPECT_EQ(spark->transform().localScale(), Vec3(0.5f))
        << "what is not overridden comes from the nested template";
    EXPECT_TRUE(spark->getComponent<Box>()->isTrigger);
    EXPECT_NE(a->find("Right/spark"), nullptr);

    Mover* gateMover = a->getComponent<Mover>();
    // A reference in the outer template can point to the root of a nested one, under the name it
    // has in the gate.
    EXPECT_EQ(gateMover->target.get(), spark);
    EXPECT_EQ(gateMover->waypoints[1].get(), a->find("Right"));
    // References inside a nested template name its own copy's objects.
    for (Object* nestedRoot : {spark, a->find("Right/spark"), b->find("Left/Spark")}) {
        // Glow lies inside the nested template and its Mover refers to the nested root. The three
        // roots come from two places in one gate and from a second gate, so a handle shared
        // between uses would fail for at least one of them.
        Mover* glow = nestedRoot->find("Glow")->getComponent<Mover>();
        EXPECT_EQ(glow->target.get(), nestedRoot);
        EXPECT_EQ(glow->box.get(), nestedRoot->getComponent<Box>());
    }
}

TEST(TemplateLibrary, FailuresAreErrorLinesAndNothingInTheScene) {
    Fixture f;
    PosixFileSystem fs;
    Resources resources(fs, fixtureFolder());
    TemplateLibrary library(resources, f.registry);
    struct Case {
        const char* path;
        const char* expected;
    };
    // The second path leads back to the gate file that the previous test loads, so it is the
    // spelling with ".." that is refused and not a file that is absent. The third would nest
    // without end if the loop were not noticed.
    for (Case c : {Case{"LevelPrefab/none", "\"LevelPrefab/none\" not found"},
                   Case{"../templates/LevelPrefab/gate", "refused"},
                   Case{"LevelPrefab/loop", "\"LevelPrefab/loop\" contains itself"}}) {
        SCOPED_TRACE(c.path);
        Scene scene;
        test::LogCapture log;
        EXPECT_EQ(library.instantiate(c.path, scene), nullptr);
        EXPECT_TRUE(log.hasError(c.expected)) << (log.errors().empty() ? "" : log.errors()[0]);
        EXPECT_EQ(scene.objectCount(), 0u);
    }
    // The library is shared by the three cases, so the count covers them all, including the loop,
    // where loading had already begun.
    EXPECT_EQ(library.cachedCount(), 0u) << "failures are not cached";
}
