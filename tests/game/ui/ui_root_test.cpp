// The UI root: screens loaded from templates under it, found by type among its direct children only,
// and the loading overlay made once and shown again in place.

#include "engine/ui/canvas.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/ui/game_ui_components.h"
#include "game/ui/no_net_warning_ui.h"
#include "game/ui/ui_root.h"
#include "tests/game/level/level_assets.h"
#include "tests/support/log_capture.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace game;

namespace {

class UIRootTest : public ::testing::Test {
protected:
    // Both register calls must come before any template is built, since the JSON below names its
    // components by type. The texts are only stored here; each test decides what gets loaded.
    UIRootTest() {
        engine::registerUiComponents(assets.registry);
        registerGameUiComponents(assets.registry);
        assets.text(UIRoot::kLoadingUIPath,
                    R"({"name":"LoadingUI","components":[{"type":"LoadingUI","loadingImage":"Frame"}],
                        "children":[{"name":"Frame","components":[{"type":"Image"}]}]})");
        assets.text(
            "UtilityUI/NoNetWarningUI",
            R"({"name":"NoNetWarningUI","components":[{"type":"Canvas"},{"type":"NoNetWarningUI"}]})");
        root = &UIRoot::Instance(scene);
    }
    // Declared before `assets`, which is initialised from it. Members are destroyed in reverse
    // order, so the scene also outlives the assets.
    engine::Scene scene;
    test::LevelAssets assets{scene};
    UIRoot* root = nullptr;
};

} // namespace

TEST_F(UIRootTest, LoadUIMakesANewChildEveryCallAndMissingTemplatesGiveNone) {
    test::LogCapture log;
    // LoadUI never looks for an existing screen, so two calls with one path give two objects.
    // Reusing a screen is left to ShowLoadingUI and ShowUI, tested further down.
    LoadingUI* first = root->LoadUI<LoadingUI>(UIRoot::kLoadingUIPath);
    LoadingUI* second = root->LoadUI<LoadingUI>(UIRoot::kLoadingUIPath);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->object().parent(), &root->object());
    EXPECT_NE(first->loadingImage.get(), nullptr) << "the template's reference is resolved";
    EXPECT_EQ(root->LoadUI<LoadingUI>("UI/Nothing"), nullptr);
    EXPECT_EQ(root->LoadUI<NoNetWarningUI>(UIRoot::kLoadingUIPath), nullptr) << "no such component";
    EXPECT_TRUE(log.errors().empty()) << "a missing screen is no error";
}

TEST_F(UIRootTest, FindUIReturnsTheFirstDirectChildInChildOrderInactiveOnesToo) {
    engine::Object& a = scene.createObject("A", &root->object());
    engine::Object& b = scene.createObject("B", &root->object());
    // B gets its component first and A is inactive, so a search by order of component creation, or
    // one that skips inactive objects, would return B. Only child order gives A.
    b.addComponent<NoNetWarningUI>();
    a.addComponent<NoNetWarningUI>();
    a.setActive(false);
    EXPECT_EQ(root->FindUI<NoNetWarningUI>(), a.getComponent<NoNetWarningUI>());

    // A second scene has its own root. One component sits on a grandchild and one on an object
    // outside the root, so a search that went deeper or wider than direct children would find
    // something.
    engine::Scene other;
    UIRoot& empty = UIRoot::Instance(other);
    engine::Object& child = other.createObject("Child", &empty.object());
    other.createObject("Nested", &child).addComponent<NoNetWarningUI>();
    other.createObject("Elsewhere").addComponent<NoNetWarningUI>();
    EXPECT_EQ(empty.FindUI<NoNetWarningUI>(), nullptr);
}

TEST_F(UIRootTest, LoadingOverlayIsMadeOnceAndRestartsWhenShownAgain) {
    root->HideLoadingUI();
    EXPECT_EQ(root->FindUI<LoadingUI>(), nullptr) << "hiding before any showing makes nothing";
    root->ShowLoadingUI();
    LoadingUI* loading = root->FindUI<LoadingUI>();
    ASSERT_NE(loading, nullptr);
    // Two frames are needed for index 1 to exist. The step of 0.03 moves the index from 0 to 1, so
    // the 0 expected at the end can only come from a restart.
    loading->loadImages = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
    loading->UpdateAni(0.03f);
    EXPECT_EQ(loading->FrameIndex(), 1u);
    root->HideLoadingUI();
    EXPECT_FALSE(loading->object().activeSelf());
    root->ShowLoadingUI();
    // The same pointer and a child count of 1 together show that the hidden overlay was reused,
    // not replaced or joined by a second one.
    EXPECT_EQ(root->FindUI<LoadingUI>(), loading);
    EXPECT_EQ(root->object().childCount(), 1u);
    EXPECT_TRUE(loading->object().activeSelf());
    EXPECT_EQ(loading->FrameIndex(), 0u);
}

TEST_F(UIRootTest, ShowUIFindsOrLoadsAndHideUIHidesThroughTheContract) {
    // Nothing of this type exists yet, so the call has to cope with finding no screen.
    GameExtend::HideUI<NoNetWarningUI>(*root);
    GameExtend::ShowUI<NoNetWarningUI>(*root, "UtilityUI/NoNetWarningUI");
    NoNetWarningUI* warning = root->FindUI<NoNetWarningUI>();
    ASSERT_NE(warning, nullptr);
    // The template text gives its Canvas no fields, so this flag is not something the JSON asked
    // for.
    EXPECT_TRUE(warning->object().getComponent<engine::Canvas>()->overrideSorting());
    GameExtend::HideUI<NoNetWarningUI>(*root);
    EXPECT_FALSE(warning->object().activeSelf());
    GameExtend::ShowUI<NoNetWarningUI>(*root, "UtilityUI/NoNetWarningUI");
    EXPECT_TRUE(warning->object().activeSelf());
    EXPECT_EQ(root->object().childCount(), 1u);
}

TEST(ShippedScreens, LoadingOverlayAndNoNetworkWarningLoadFromTheAssets) {
    test::LogCapture log;
    // Declared before the resources, templates and UI system, so it is destroyed after them
    // although it holds pointers to them. That is why the test ends with an explicit clear().
    engine::Scene scene;
    engine::PosixFileSystem fs;
    // May be null when the variable is unset; the path then falls back to the current folder,
    // because a std::string must not be built from a null pointer.
    const char* root = std::getenv("FROG_SOURCE_DIR");
    // The generated sprites (the spinner's frames) as the overlay folder, searched first.
    engine::Resources resources(fs, std::string(root ? root : ".") + "/assets", FROG_GENERATED_ASSETS_DIR);
    engine::ComponentRegistry registry;
    engine::registerUiComponents(registry);
    registerGameUiComponents(registry);
    engine::TemplateLibrary templates(resources, registry);
    engine::UiSystem ui;
    ui.setResources(&resources);
    ui.attach(scene);
    // The services are handed over as pointers to locals and are in place before the first screen
    // is loaded.
    scene.setService<engine::Resources>(&resources);
    scene.setService<engine::TemplateLibrary>(&templates);
    UIRoot& uiRoot = UIRoot::Instance(scene);
    uiRoot.ShowLoadingUI();
    LoadingUI* loading = uiRoot.FindUI<LoadingUI>();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(loading->loadingImage.get(), nullptr);
    EXPECT_EQ(loading->loadImages.size(), 12u) << "the spinner turns";
    GameExtend::ShowUI<NoNetWarningUI>(uiRoot, "UtilityUI/NoNetWarningUI");
    EXPECT_NE(uiRoot.FindUI<NoNetWarningUI>(), nullptr);
    // The message is evaluated only when the check fails, so errors()[0] is never read from an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
    // Empties the scene while the services and the UI system it was attached to are still alive.
    scene.clear();
}
