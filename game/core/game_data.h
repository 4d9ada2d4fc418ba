#pragma once
// The player's saved record and its stored text: compact JSON, members in field order. Reading takes
// each member on its own, so one unusable member costs only that member.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A local date and time of day, as the reward offer stamps its last reward.
struct GameDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // "YYYY-MM-DDTHH:MM:SS"
    std::string ToText() const;
    // The same into a caller's buffer, allocating nothing.
    void WriteText(char (&text)[32]) const;
    // None unless the text is in the form ToText writes and names a real date and time.
    static std::optional<GameDateTime> FromText(std::string_view text);
    // The current local date with time of day zero.
    static GameDateTime Today();
    bool operator==(const GameDateTime&) const = default;
};

struct GameData {
    // Skins 0 .. SkinCount - 1 exist; skin 0 is owned from the start.
    static constexpr int SkinCount = 2;

    int Nipple = 0;
    int TeamCount = 1;
    bool OpenSound = true;
    bool OpenShake = true;
    std::optional<GameDateTime> LastBuyTime;
    int LastBuyCount = 0;
    int SkinIndex = 0;
    std::vector<int> SkinUnLockLst{0};
    int money = 0;
    int level = 1;
    // The language chosen in the settings panel ("en", "zh-Hans"); empty: the system's language. Added
    // after the first release: a record without it reads as empty.
    std::string Language;
    // The first-level hints already shown, one bit each (FirstRunHints::Hint). Added after the first
    // release: a record without it has shown none.
    int HintsShown = 0;

    bool operator==(const GameData&) const = default;
};

std::string GameDataToJson(const GameData& data);
// The same text into `out` (replacing what it held): no allocation once `out` has grown to a record's size.
void WriteGameDataJson(const GameData& data, std::string& out);

// `a + b` held within int range: the counts that only grow (diamonds, levels, rewards) stop at the
// largest int instead of wrapping negative.
int SaturatingAdd(int a, long long b);
// Adds `amount` diamonds (negative to spend) to the balance; a sum above the largest int keeps the largest,
// with an error line naming `why`, so the record never holds a balance that wrapped.
void AddDiamonds(GameData& data, long long amount, std::string_view why);
// The next level, or false with an error line at the largest level, which then stays: one more would
// wrap below 1, which the next launch would read as level 1.
bool AdvanceLevel(GameData& data);

struct GameDataReading {
    enum class Outcome {
        Complete,   // every member present was usable (absent ones took their defaults)
        Repaired,   // some member was unusable or out of range and took its default
        Unreadable, // not a JSON object at all: the record is the defaults
    };
    GameData data;
    Outcome outcome = Outcome::Complete;
};

// Never fails: the record always satisfies what its readers expect (level at least 1, skin 0 owned, only
// known skins without repeats, the selected skin owned). Every repair is an error line.
GameDataReading GameDataFromJson(std::string_view text);

} // namespace game
