// The generated UI sprites: every sprite the UI templates name is one the build draws, and the four
// unlock pictures are drawn at the size they show at and tell themselves apart at a glance.

#include "tools/spritegen/sprites.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Splits the build's comma-separated list, so "a,b" gives the set {a, b}. Names are not trimmed: a
// space after a comma would become part of the name and match nothing.
std::set<std::string> generatedSprites() {
    std::set<std::string> names;
    std::stringstream list(FROG_UI_SPRITES);
    for (std::string name; std::getline(list, name, ',');)
        names.insert(name);
    return names;
}

TEST(UiSprites, EverySpriteTheTemplatesNameIsGeneratedAndDrawn) {
    const std::set<std::string> generated = generatedSprites();
    std::set<std::string> recipes;
    for (const spritegen::SpriteInfo& info : spritegen::spriteCatalogue())
        recipes.emplace(info.name);
    // Checked one way only: a recipe that the build's list leaves out does not fail here.
    for (const std::string& name : generated)
        EXPECT_TRUE(recipes.count(name)) << name << " is generated but has no recipe";
    // The capture holds the bare name, so "UI/Sprites/unlock_king" yields unlock_king. The quotes
    // are part of the match, so a path with anything before or after that form is skipped.
    const std::regex reference(R"re("UI/Sprites/([A-Za-z0-9_]+)")re");
    int references = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FROG_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (std::sregex_iterator m(text.begin(), text.end(), reference), end; m != end; ++m, ++references)
            EXPECT_TRUE(generated.count((*m)[1].str())) << entry.path().filename() << " names UI/Sprites/"
                                                        << (*m)[1] << ", which the build does not draw";
    }
    // Without this, a scan that matched nothing would pass with no name checked.
    EXPECT_GT(references, 0);
}

TEST(UiSprites, TheFourUnlockPicturesShowAtTheirSizeAndDifferInColour) {
    const char* names[] = {"unlock_frog_prince", "unlock_princess", "unlock_knight", "unlock_king"};
    std::array<std::array<double, 3>, 4> mean{};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        auto picture = spritegen::drawSprite(names[i]);
        ASSERT_TRUE(picture.has_value());
        // Shown at native size on the victory screen and the popup, in 300-unit frames.
        EXPECT_EQ(picture->width, 300);
        EXPECT_EQ(picture->height, 300);
        double opaque = 0;
        for (std::size_t p = 0; p < picture->rgba.size(); p += 4) {
            // Alpha weights each pixel's colour, so fully transparent pixels do not pull the mean.
            const double a = picture->rgba[p + 3] / 255.0;
            opaque += a;
            for (int c = 0; c < 3; ++c)
                mean[i][c] += picture->rgba[p + c] * a;
        }
        // The sum of alpha must pass 72000 of 90000, a half-transparent pixel counting as half.
        // Stopping here also keeps the division below from dividing by zero.
        ASSERT_GT(opaque, 0.8 * 300 * 300) << "a card that fills its frame";
        for (double& c : mean[i])
            c /= opaque;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            // Straight-line distance between mean colours on the 0 to 255 scale: 20 apart in each
            // channel gives about 34.6 and passes, 15 apart gives about 26 and fails.
            const double distance =
                std::hypot(mean[i][0] - mean[j][0], mean[i][1] - mean[j][1], mean[i][2] - mean[j][2]);
            EXPECT_GT(distance, 30) << names[i] << " and " << names[j] << " look alike";
        }
}

} // namespace
