// frog_save_loop: saves a changing record through the stored preferences, over and over, for the kill
// test. Each round n stores "count" = n and a record whose text and length follow from n, saves, and
// only then prints "saved n" on stdout: a line the killer reads is a save reported durable.
//   frog_save_loop DATA_DIR SEED

#include "engine/io/preferences.h"
#include "tests/reliability/save_loop/record_text.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frog_save_loop DATA_DIR SEED\n");
        return 2;
    }
    engine::PosixFileSystem fs;
    engine::Preferences prefs(fs, argv[1]);
    std::mt19937 random(static_cast<std::uint32_t>(std::stoul(argv[2])));
    std::uniform_int_distribution<int> pause(0, 500); // microseconds: saves land at varied moments
    for (int n = prefs.getInt("count", 0) + 1;; ++n) {
        prefs.setInt("count", n);
        prefs.setString("record", test::recordText(n));
        if (!prefs.save()) return 1;
        std::printf("saved %d\n", n);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
}
