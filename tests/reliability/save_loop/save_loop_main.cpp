// frog_save_loop: saves a changing record over and over, for the kill test. Each round n stores a
// record that follows from n, saves it, and only then prints "saved n" on stdout: a line the killer
// reads is a save reported done.
//   frog_save_loop DATA_DIR SEED prefs   the stored preferences: "count" = n and a text of varying length
//   frog_save_loop DATA_DIR SEED user    the player's record through User.save(): money = n

#include "engine/core/scene.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "game/core/user.h"
#include "tests/reliability/save_loop/record_text.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace {

void loop(const std::function<bool(int)>& saveRound, int first, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 500); // microseconds: saves land at varied moments
    for (int n = first;; ++n) {
        if (!saveRound(n)) return;
        std::printf("saved %d\n", n);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: frog_save_loop DATA_DIR SEED prefs|user\n");
        return 2;
    }
    const std::string mode = argv[3];
    const auto seed = static_cast<std::uint32_t>(std::stoul(argv[2]));
    engine::PosixFileSystem fs;
    engine::Preferences prefs(fs, argv[1]);
    if (mode == "prefs") {
        loop(
            [&prefs](int n) {
                prefs.setInt("count", n);
                prefs.setString("record", test::recordText(n));
                return prefs.save();
            },
            prefs.getInt("count", 0) + 1, seed);
    } else if (mode == "user") {
        engine::Resources resources(fs, FROG_ASSETS_DIR);
        engine::Scene scene;
        scene.setService<engine::Preferences>(&prefs);
        scene.setService<engine::Resources>(&resources);
        game::User& user = game::User::Instance(scene); // the key from the settings asset, and the record
        loop(
            [&user](int n) {
                test::fillRecord(user.Data(), n);
                return user.save();
            },
            user.Data().money + 1, seed);
    } else {
        std::fprintf(stderr, "frog_save_loop: unknown mode %s\n", mode.c_str());
        return 2;
    }
    return 1; // a save failed
}
