// UI components made from object templates: every registered field reaches its component, sprites and
// fonts come through the UI system, and a missing sprite is an error line, not a crash.

#include "engine/io/file_system.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "png_bytes.h"
#include "tests/support/log_capture.h"
#include "ui_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Builds object trees from JSON templates on disk and checks that what the text says comes out of
// the live components. The fixture fills a temporary folder with a template, a small PNG and a
// font, then wires the chain: the file system feeds Resources, which serves both the UI system and
// the TemplateLibrary, while the registry supplies the component types. A test instantiates a
// template under the fixture's canvas, then reads back components, captured log lines and draw
// lists. Values in this panel and the expectations in the first test must change together.
const char* kPanel = R"({
  "name": "Panel",
  "components": [
    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
    { "type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true }
  ],
  "children": [
    { "name": "Bar", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "anchoredPosition": [10, -10], "sizeDelta": [300, 40] },
        { "type": "Image", "sprite": "Textrues/bar", "imageType": "Filled", "fillMethod": "Horizontal",
          "fillOrigin": 1, "fillAmount": 0.25, "color": [1, 0, 0, 1], "raycastTarget": false } ] },
    { "name": "Icon", "components": [
        { "type": "RectTransform" },
        { "type": "Image", "sprite": "Textrues/bar", "nativeSize": true } ] },
    { "name": "Label", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 50] },
        { "type": "Text", "text": "Level 7", "font": "DejaVuSans-Bold", "fontSize": 30,
          "alignment": "MiddleCenter", "bestFit": true, "minSize": 12, "maxSize": 60,
          "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow", "lineSpacing": 1.5 } ] },
    { "name": "Btn", "components": [
        { "type": "RectTransform", "sizeDelta": [100, 100] },
        { "type": "Image" },
        { "type": "Button", "targetGraphic": "Bar", "pressedColor": [0.5, 0.5, 0.5, 1], "interactable": false } ] },
    { "name": "Popup", "components": [
        { "type": "RectTransform" },
        { "type": "Canvas", "overrideSorting": true, "sortingOrder": 7 },
        { "type": "RawImage", "texture": "Textrues/bar", "uvRect": [0, 0, 0.5, 1] } ] }
  ]
})";

// Works on real files, so path lookup, PNG decoding and font loading are exercised along with the
// field parsing.
class UiTemplates : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/frog-ui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder + "/Textrues");
        fs::create_directories(folder + "/UI");
        fs::create_directories(folder + "/Fonts"); // fonts from the resources, not the fixture's folder
        // Needs this font installed on the machine: copy_file throws when the source is missing,
        // which fails the test before its body runs.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                      folder + "/Fonts/DejaVuSans-Bold.ttf");
        ui.setFontFolder("");
        // 4 by 2 pixels of 4 bytes each, 32 zero bytes. The unequal sides make a swapped width and
        // height show up in the size checks.
        const unsigned char pixels[4 * 2 * 4] = {};
        auto png = test::encodePng(4, 2, 4, pixels);
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before anything can read the picture.
        std::ofstream(folder + "/Textrues/bar.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        write("UI/Panel.json", kPanel);
        resources = std::make_unique<Resources>(files, folder);
        // The UI system gets a plain pointer; ownership stays with the fixture's unique_ptr.
        ui.setResources(resources.get());
        registerUiComponents(registry);
        library = std::make_unique<TemplateLibrary>(*resources, registry);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Replaces the file if it exists. An ofstream does not create directories, so the path's
    // folder must be one that SetUp made.
    void write(const std::string& path, const std::string& text) {
        std::ofstream(folder + "/" + path) << text;
    }

    std::string folder;
    PosixFileSystem files;
    std::unique_ptr<Resources> resources;
    ComponentRegistry registry;
    // Declared last and therefore destroyed first, ahead of the registry and resources it was
    // built from.
    std::unique_ptr<TemplateLibrary> library;
};

} // namespace

TEST_F(UiTemplates, EveryFieldReachesItsComponent) {
    test::LogCapture log;
    Object* panel = library->instantiate("UI/Panel", scene, canvasObject);
    ASSERT_NE(panel, nullptr);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(panel->getComponent<CanvasGroup>()->alpha(), 0.5f);

    Image& bar = *panel->find("Bar")->getComponent<Image>();
    ASSERT_NE(bar.sprite(), nullptr);
    EXPECT_EQ(bar.sprite()->size(), Vec2(4, 2));
    EXPECT_EQ(bar.type(), Image::Type::Filled);
    EXPECT_EQ(bar.fillMethod(), Image::FillMethod::Horizontal);
    // The template gives the origin as the number 1, which for a horizontal fill has to land on
    // Right.
    EXPECT_EQ(bar.fillOrigin(), Image::Right);
    EXPECT_EQ(bar.fillAmount(), 0.25f);
    EXPECT_EQ(bar.color(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(bar.raycastTarget());
    Vec2 corners[4];
    bar.rectTransform()->screenCorners(corners);
    // Converts the template's layout units to screen pixels; the position checks below scale by
    // it.
    float s = canvas->scaleFactor();
    EXPECT_NEAR(corners[3].x, 10 * s, 0.01f);
    // Screen y grows upwards and the canvas is 960 high. Anchor and pivot are both the top left
    // corner, so the offset of -10 puts the bar's top 10 units below 960; at a scale of 1 that
    // would be 950.
    EXPECT_NEAR(corners[3].y, 960 - 10 * s, 0.01f);
    EXPECT_NEAR(corners[2].x - corners[3].x, 300 * s, 0.01f);

    // The template gives Icon no sizeDelta, so the 4 by 2 can only come from the sprite through
    // nativeSize.
    EXPECT_EQ(panel->find("Icon")->getComponent<RectTransform>()->rect().size(), Vec2(4, 2)) << "native size";
    // Compares pointers: equal sizes would not prove that both images share one sprite.
    EXPECT_EQ(panel->find("Icon")->getComponent<Image>()->sprite(), bar.sprite()) << "one decode per path";

    Text& label = *panel->find("Label")->getComponent<Text>();
    EXPECT_EQ(label.text(), "Level 7");
    ASSERT_NE(label.font(), nullptr);
    // Searches for a part of the name, so a folder or extension around it does not matter.
    EXPECT_NE(label.font()->name().find("DejaVuSans-Bold"), std::string::npos);
    EXPECT_EQ(label.fontSize(), 30);
    EXPECT_EQ(label.alignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(label.bestFit());
    EXPECT_EQ(label.minSize(), 12);
    EXPECT_EQ(label.maxSize(), 60);
    EXPECT_EQ(label.horizontalOverflow(), Text::HorizontalOverflow::Overflow);
    EXPECT_EQ(label.verticalOverflow(), Text::VerticalOverflow::Overflow);
    EXPECT_EQ(label.lineSpacing(), 1.5f);

    Button& button = *panel->find("Btn")->getComponent<Button>();
    // "Bar" is a sibling of Btn, not a child, so the name has to be resolved beyond the button's
    // own subtree.
    EXPECT_EQ(button.targetGraphic(), &bar);
    EXPECT_EQ(button.colors().pressed, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(button.interactable());
    // The button is not interactable, so it puts its disabled colour on its target. That goes into
    // the tint; the bar's own colour was still the template's red above.
    EXPECT_EQ(bar.tint(), button.colors().disabled);
    EXPECT_EQ(panel->find("Btn")->getComponent<Image>()->tint(), (Color{1, 1, 1, 1}))
        << "not the button's own";

    Object& popup = *panel->find("Popup");
    EXPECT_TRUE(popup.getComponent<Canvas>()->overrideSorting());
    EXPECT_EQ(popup.getComponent<Canvas>()->sortingOrder(), 7);
    // A RawImage takes a texture rather than a sprite, yet the same path must lead to the same
    // texture object.
    EXPECT_EQ(popup.getComponent<RawImage>()->texture(), bar.sprite()->texture);
    EXPECT_EQ(popup.getComponent<RawImage>()->uvRect(), (Rect{0, 0, 0.5f, 1}));
    ui.buildDrawLists({540, 960});
    // Popup's nested canvas overrides sorting and so gets a list of its own at 7, next to the root
    // canvas at 0.
    EXPECT_EQ(ui.drawListOrders(), (std::vector<int>{0, 7}));
}

TEST_F(UiTemplates, AMissingSpriteIsReportedOnceAndTheImageDrawsFlat) {
    // Root and child name the same missing sprite: two failed lookups, for which one error line is
    // expected.
    write("UI/Broken.json", R"({ "name": "Broken", "components": [ { "type": "RectTransform" },
        { "type": "Image", "sprite": "Textrues/none" } ],
        "children": [ { "name": "Again", "components": [ { "type": "Image", "sprite": "Textrues/none" } ] } ] })");
    test::LogCapture log;
    Object* broken = library->instantiate("UI/Broken", scene, canvasObject);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getComponent<Image>()->sprite(), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.hasError("Textrues/none"));
    const auto& lists = ui.buildDrawLists({540, 960});
    ASSERT_FALSE(lists.empty());
    // Both images still give a quad each; the null texture below is what makes them plain colour.
    EXPECT_EQ(lists[0].quads.size(), 2u);
    EXPECT_EQ(lists[0].quads[0].texture, nullptr);
}
