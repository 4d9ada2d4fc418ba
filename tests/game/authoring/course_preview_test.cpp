// The course preview: parts drawn by kind where the builder lays them, the finish, and the PNG written
// for a level of the game's own scenes.

#include "engine/io/file_system.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "game/authoring/course_preview.h"
#include "tests/game/authoring/authoring_fixture.h"

#include <filesystem>

using namespace game;

namespace {

struct Pixel {
    int r, g, b;
};

Pixel at(const engine::Texture& t, float x, float y) {
    const std::uint8_t* p = &t.pixels[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

// The picture's mapping from the course to pixels, as the preview draws it.
float px(float x) {
    return 190 + (x + 4.4f) * 34;
}
float py(float z) {
    return 96 + (160 - z) * 8.5f;
}

TEST(CoursePreviewTest, PartsStandWhereTheBuilderLaysThemInTheirKindsColour) {
    auto groups = LevelGroupConfigList::Parse(R"({"lst":[
        {"GroupName":"first","Length":40},
        {"GroupName":"second","Length":110,
         "PartDiamondLst":[{"Pos":{"x":1.4,"y":0,"z":0},"ResName":"diamond"}],
         "PartNPCLst":[{"Pos":{"x":-1.4,"y":0,"z":10},"ResName":"npc_1"}],
         "PartWearLst":[{"Pos":{"x":0,"y":0,"z":-20},"ResName":"wear_hat_1"}]}]})");
    ASSERT_TRUE(groups);
    engine::PosixFileSystem files;
    auto font = engine::Font::loadFile(files, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    engine::Texture picture = DrawCoursePreview(*groups, {"first", "missing", "second"}, "test", font);
    ASSERT_FALSE(picture.empty());
    // "second" starts at 40 (the missing slot adds nothing): its middle is at z 95.
    Pixel diamond = at(picture, px(1.4f), py(95));
    EXPECT_TRUE(diamond.b > 200 && diamond.r < 80) << diamond.r << " " << diamond.g << " " << diamond.b;
    Pixel kiss = at(picture, px(-1.4f), py(105) + 7);
    EXPECT_TRUE(kiss.r > 200 && kiss.g < 120) << kiss.r << " " << kiss.g << " " << kiss.b;
    Pixel garment = at(picture, px(0) - 7, py(75) - 7);
    EXPECT_TRUE(garment.r > 120 && garment.b > 180 && garment.g < 110) << garment.r << " " << garment.g;
    Pixel road = at(picture, px(1.4f), py(60));
    EXPECT_TRUE(road.r > 180 && road.g > 180 && road.b > 170) << "bare road where nothing stands";
    // The finish band alternates dark and light across the road.
    Pixel a = at(picture, px(-3.75f), py(150.5f)), b = at(picture, px(-3.25f), py(150.5f));
    EXPECT_NE(a.r > 128, b.r > 128);
}

TEST(CoursePreviewTest, ALevelOfTheGamesScenesIsWrittenAsAPng) {
    test::PlayEngine play;
    registerAuthoringComponents(play.engine->registry());
    test::TempFolder folder;
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(FROG_LEVELS_DIR))
        scenes.push_back(entry.path().string());
    AuthoringFindings errors;
    std::string table = std::string(FROG_ASSETS_DIR) + "/Cfg/LevelTable.json";
    ASSERT_TRUE(PreviewLevel(scenes, table, 6, 2, folder.file("six.png"), play.scene(), errors));
    EXPECT_EQ(folder.read("six.png").substr(1, 3), "PNG");
    EXPECT_FALSE(PreviewLevel(scenes, table, 99, 2, folder.file("none.png"), play.scene(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].line().find("no row for level 99"), std::string::npos);
    EXPECT_FALSE(folder.exists("none.png"));
}

} // namespace
