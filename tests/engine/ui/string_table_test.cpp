// The string table: labels that show a key follow the language shown; a table that is missing, damaged
// or foreign leaves the built-in language; fonts and their fallbacks come from the resources.

#include "engine/io/component_registry.h"
#include "engine/io/object_template.h"
#include "engine/io/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/io/io_test_support.h"
#include "tests/support/log_capture.h"
#include "ui_fixture.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Runs a UI system on a temporary resource folder that the tests fill with a label template,
// language tables and fonts. Labels are instantiated under the fixture's canvas, showLanguage
// switches the table, and the tests read back what each Text shows. The built-in language, en,
// supplies keys that a table lacks and is what shows after a failed switch. The template gives key
// and text in both orders, so loading cannot depend on which comes first.
const char* kLabels = R"({
  "name": "Labels",
  "components": [ { "type": "RectTransform" } ],
  "children": [
    { "name": "KeyLast", "components": [ { "type": "RectTransform", "sizeDelta": [400, 60] },
        { "type": "Text", "text": "RETRY", "key": "retry" } ] },
    { "name": "KeyFirst", "components": [ { "type": "RectTransform", "sizeDelta": [400, 60] },
        { "type": "Text", "key": "retry", "text": "RETRY" } ] },
    { "name": "OnlyEnglish", "components": [ { "type": "RectTransform", "sizeDelta": [400, 60] },
        { "type": "Text", "text": "FREE", "key": "free" } ] },
    { "name": "Plain", "components": [ { "type": "RectTransform", "sizeDelta": [400, 60] },
        { "type": "Text", "text": "+5" } ] }
  ]
})";

class StringTableTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui.setFontFolder("");
        write("UI/Labels.json", kLabels);
        // This table has no entry for free, so the OnlyEnglish label needs the built-in text.
        write("Strings/zh-Hans.json", R"({"retry": "再试一次"})");
        write("Strings/en.json", R"({"retry": "RETRY", "free": "FREE"})");
        ui.setResources(&resources);
        registerUiComponents(registry);
        ui.strings().setBuiltIn("en", {{"retry", "RETRY"}, {"free", "FREE"}});
    }
    void write(const std::string& path, const std::string& text) {
        // An output stream creates no folders, so UI or Strings has to exist before the file is
        // opened.
        std::filesystem::create_directories(std::filesystem::path(folder.file(path)).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(folder.file(path), std::ios::binary) << text;
    }
    Object& labels() {
        Object* made = library.instantiate("UI/Labels", scene, canvasObject);
        EXPECT_NE(made, nullptr);
        return *made;
    }
    static std::string shown(Object& root, const char* name) {
        return root.find(name)->getComponent<Text>()->text();
    }

    // The order of these members matters: resources is built from files and folder, and library
    // from resources and registry.
    test::TempFolder folder;
    PosixFileSystem files;
    Resources resources{files, folder.path()};
    ComponentRegistry registry;
    TemplateLibrary library{resources, registry};
};

} // namespace

TEST_F(StringTableTest, LabelsFollowTheLanguageWhicheverOrderTheTemplateGivesKeyAndText) {
    Object& root = labels();
    ASSERT_TRUE(ui.showLanguage("zh-Hans"));
    EXPECT_EQ(shown(root, "KeyLast"), "再试一次");
    EXPECT_EQ(shown(root, "KeyFirst"), "再试一次");
    EXPECT_EQ(shown(root, "OnlyEnglish"), "FREE") << "a key the table lacks shows the built-in text";
    EXPECT_EQ(shown(root, "Plain"), "+5");
    // Labels made after the switch show it too; switching back re-texts every label.
    Object& later = labels();
    EXPECT_EQ(shown(later, "KeyFirst"), "再试一次");
    ASSERT_TRUE(ui.showLanguage("en"));
    EXPECT_EQ(shown(root, "KeyLast"), "RETRY");
    // One label was made before the switch to Chinese and one after it; the switch back has to
    // reach both.
    EXPECT_EQ(shown(later, "KeyLast"), "RETRY");
    EXPECT_EQ(ui.strings().language(), "en");
}

TEST_F(StringTableTest, AnUnusableTableIsAnErrorLineAndTheBuiltInLanguageShows) {
    struct Case {
        const char* name;
        const char* table; // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"damaged", R"({"retry": "再试)"},
        {"foreign: an array", R"(["retry", "再试一次"])"},
        {"foreign: a member that is no text", R"({"retry": 3})"},
        {"invalid UTF-8", "{\"retry\": \"\xff\xfe\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there only returns false, so the first round needs no
        // special case.
        std::filesystem::remove(folder.file("Strings/xx.json"));
        if (c.table) write("Strings/xx.json", c.table);
        // Each round starts from Chinese, so RETRY at the end proves a return to the built-in
        // language and not a label that never changed.
        ASSERT_TRUE(ui.showLanguage("zh-Hans"));
        Object& root = labels();
        // The capture begins after the good switch, so the errors it holds come from the failed
        // one.
        test::LogCapture log;
        EXPECT_FALSE(ui.showLanguage("xx"));
        EXPECT_FALSE(log.errors().empty());
        EXPECT_EQ(shown(root, "KeyLast"), "RETRY");
        EXPECT_EQ(ui.strings().language(), "en");
        scene.destroyImmediate(&root); // a destroyed label is forgotten, not re-texted
    }
    test::LogCapture log;
    EXPECT_FALSE(ui.showLanguage("../etc/passwd"));
    EXPECT_FALSE(log.errors().empty());
}

TEST_F(StringTableTest, FontsComeFromTheResourcesAndFallBackOnTheListedOnes) {
    std::filesystem::create_directories(folder.file("Fonts"));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               folder.file("Fonts/Latin.ttf"));
    std::filesystem::copy_file("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                               folder.file("Fonts/Other.ttf"));
    // The list names fonts without folder or extension: Other stands for Fonts/Other.ttf.
    write("Fonts/Fallbacks.json", R"(["Other"])");
    write("Fonts/Broken.ttf", "not a font at all");
    std::shared_ptr<Font> latin = ui.font("Latin");
    ASSERT_NE(latin, nullptr);
    // hasGlyph answers for the font alone; it is false here although the fallback can supply the
    // glyph.
    ASSERT_FALSE(latin->hasGlyph(U'再'));
    // Alone, DejaVu draws a box (0.6 em); with the listed fallback, the Chinese glyph (a full em).
    PosixFileSystem files;
    auto alone = Font::loadFile(files, folder.file("Fonts/Latin.ttf"));
    EXPECT_FLOAT_EQ(alone->advance(U'再', 20), 12);
    // At size 20 the box advances 0.6 x 20 = 12 and a full em about 20, so 18 separates the two.
    EXPECT_GT(latin->advance(U'再', 20), 18);
    test::LogCapture log;
    EXPECT_EQ(ui.font("Broken"), nullptr) << "a damaged font is an error line, not a crash";
    EXPECT_EQ(ui.font("Absent"), nullptr);
    EXPECT_GE(log.errors().size(), 2u);
}
