#pragma once
// The record the save loop writes in round n: its length varies with n, so a torn or mixed file shows.

#include <string>

namespace test {

inline std::string recordText(int n) {
    std::string text = "{\"level\":" + std::to_string(n) + ",\"fill\":\"";
    text.append(static_cast<std::size_t>(n % 97) * 37, static_cast<char>('a' + n % 26));
    return text + "\"}";
}

} // namespace test
