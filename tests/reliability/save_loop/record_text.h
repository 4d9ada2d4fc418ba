#pragma once
// The records the save loop writes in round n, so the kill test can tell which round a file holds and
// whether it is whole: a preferences text whose length varies with n, and a player's record.

#include "game/core/game_data.h"

#include <string>

namespace test {

inline std::string recordText(int n) {
    std::string text = "{\"level\":" + std::to_string(n) + ",\"fill\":\"";
    text.append(static_cast<std::size_t>(n % 97) * 37, static_cast<char>('a' + n % 26));
    return text + "\"}";
}

inline void fillRecord(game::GameData& data, int n) {
    data.money = n;
    data.level = n % 1000 + 1;
    data.Nipple = n % 7;
    data.OpenSound = n % 2 == 0;
}

} // namespace test
