// Writing and reading the saved record's JSON text.

#include "game/core/game_data.h"

#include "engine/core/log.h"
#include "engine/io/json.h"
#include "game/core/json_fields.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not, and 2024
// passes by the first half alone.
bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table directly, so it must already be within 1 to 12; FromText tests that
// first.
int daysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Keeps what readers rely on; true when something had to change.
bool normalise(GameData& d) {
    bool changed = false;
    if (d.level < 1) {
        engine::log::errorf("GameData: level ", d.level, " is below 1; level 1 is used");
        d.level = 1;
        changed = true;
    }
    // Builds a new list that keeps the first occurrence of each known skin in its order. With two
    // skins, {1, 5, 1, 0} becomes {1, 0}, with two entries dropped and "5 is no skin" as the
    // first. The search for repeats stays short because this list can never outgrow SkinCount.
    std::vector<int> skins;
    // One line for all the dropped entries, however many: a list of a million would otherwise write a
    // million lines.
    std::size_t dropped = 0;
    std::string first;
    for (int skin : d.SkinUnLockLst) {
        bool known = skin >= 0 && skin < GameData::SkinCount;
        bool repeat = std::find(skins.begin(), skins.end(), skin) != skins.end();
        if (known && !repeat) {
            skins.push_back(skin);
        } else if (dropped++ == 0) {
            first = std::to_string(skin) + (known ? " repeated" : " is no skin");
        }
    }
    if (dropped > 0) {
        engine::log::errorf("GameData: SkinUnLockLst: ", dropped, dropped == 1 ? " entry" : " entries",
                            " dropped (the first: ", first, ")");
        changed = true;
    }
    // Also covers an empty stored list, which leaves here as {0}.
    if (std::find(skins.begin(), skins.end(), 0) == skins.end()) {
        engine::log::error("GameData: SkinUnLockLst lacks skin 0, which every player owns; added");
        skins.insert(skins.begin(), 0);
        changed = true;
    }
    d.SkinUnLockLst = std::move(skins);
    // Must follow the clean-up of the list: the index is tested against the skins that survived,
    // and skin 0 is certain to be among them by now, so falling back to it is valid.
    if (std::find(d.SkinUnLockLst.begin(), d.SkinUnLockLst.end(), d.SkinIndex) == d.SkinUnLockLst.end()) {
        engine::log::errorf("GameData: SkinIndex ", d.SkinIndex, " is not an owned skin; skin 0 is selected");
        d.SkinIndex = 0;
        changed = true;
    }
    return changed;
}

} // namespace

int SaturatingAdd(int a, long long b) {
    // Clamping b first keeps the sum of two int-sized values well inside long long, where a huge b
    // could overflow it. For example, 2147483640 plus 100 gives 2147483740, which the second clamp
    // brings down to 2147483647.
    long long sum = static_cast<long long>(a) + std::clamp<long long>(b, INT_MIN, INT_MAX);
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void AddDiamonds(GameData& data, long long amount, std::string_view why) {
    int sum = SaturatingAdd(data.money, amount);
    // Compares the amount with the room left instead of adding, so even a huge amount cannot
    // overflow the test. The cast widens before the subtraction, which a negative balance would
    // otherwise push past int. The room is never below zero, so spending does not trigger the
    // line.
    if (amount > static_cast<long long>(INT_MAX) - data.money)
        engine::log::errorf("GameData: ", why, ": ", data.money, " diamonds and ", amount,
                            " more exceed the largest balance; the balance stays at ", sum);
    data.money = sum;
}

bool AdvanceLevel(GameData& data) {
    // Tested before the increment, because overflowing a signed int is undefined behaviour.
    if (data.level == INT_MAX) {
        engine::log::errorf("GameData: level ", data.level, " is the last there is; the level stays");
        return false;
    }
    ++data.level;
    return true;
}

void GameDateTime::WriteText(char (&text)[32]) const {
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
}

std::string GameDateTime::ToText() const {
    char text[32];
    WriteText(text);
    return text;
}

std::optional<GameDateTime> GameDateTime::FromText(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    GameDateTime t;
    char sep[5] = {};
    // sscanf needs a terminating null, which a string_view does not promise.
    std::string copy(text);
    int consumed = 0;
    // Six numbers and five separators make the 11 conversions; %n is not counted among them. The
    // consumed length catches text that stops matching early: "2024-01-05T10:20:3x" converts all
    // 11 but consumes only 18 characters.
    if (std::sscanf(copy.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%c%2d%n", &t.year, &sep[0], &t.month, &sep[1],
                    &t.day, &sep[2], &t.hour, &sep[3], &t.minute, &sep[4], &t.second, &consumed) != 11 ||
        consumed != 19)
        return std::nullopt;
    // The array holds exactly five characters and no terminator, hence the explicit length.
    if (std::string_view(sep, 5) != "--T::") return std::nullopt;
    // The order matters: the month's range is tested before daysIn uses it as an index. A day such
    // as 2023-02-29 is refused here. The tests below zero are needed because %2d also accepts a
    // sign.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysIn(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    return t;
}

GameDateTime GameDateTime::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    // With the time of day zeroed, two calls on the same local date compare equal.
    return GameDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
}

void WriteGameDataJson(const GameData& d, std::string& out) {
    // By hand rather than through a JSON tree: the finish of every run saves, and a tree is dozens of
    // allocations. The members and their form are the tree's: tests hold the two side by side.
    auto member = [&out](const char* name) {
        if (out.size() > 1) out.push_back(','); // past the opening brace
        out.push_back('"');
        out.append(name).append("\":");
    };
    auto boolean = [&out](bool on) { out.append(on ? "true" : "false"); };
    // Has to come before the first member: the helper takes any text longer than this one brace to
    // mean that a member precedes, and writes a comma.
    out.assign("{");
    member("Nipple");
    engine::appendJsonInt(out, d.Nipple);
    member("TeamCount");
    engine::appendJsonInt(out, d.TeamCount);
    member("OpenSound");
    boolean(d.OpenSound);
    member("OpenShake");
    boolean(d.OpenShake);
    member("LastBuyTime");
    // No date is written as null, which GameDataFromJson accepts without counting a rejection.
    if (d.LastBuyTime) {
        char stamp[32];
        d.LastBuyTime->WriteText(stamp);
        engine::appendJsonString(out, stamp);
    } else {
        out.append("null");
    }
    member("LastBuyCount");
    engine::appendJsonInt(out, d.LastBuyCount);
    member("SkinIndex");
    engine::appendJsonInt(out, d.SkinIndex);
    member("SkinUnLockLst");
    out.push_back('[');
    for (std::size_t i = 0; i < d.SkinUnLockLst.size(); ++i) {
        if (i > 0) out.push_back(',');
        engine::appendJsonInt(out, d.SkinUnLockLst[i]);
    }
    out.push_back(']');
    member("money");
    engine::appendJsonInt(out, d.money);
    member("level");
    engine::appendJsonInt(out, d.level);
    member("Language");
    engine::appendJsonString(out, d.Language);
    member("HintsShown");
    engine::appendJsonInt(out, d.HintsShown);
    out.push_back('}');
}

std::string GameDataToJson(const GameData& d) {
    std::string text;
    WriteGameDataJson(d, text);
    return text;
}

// Starts from a default record and overwrites it member by member, so whatever is absent or
// rejected keeps its default. Rules that hold between members are enforced afterwards by
// normalise.
GameDataReading GameDataFromJson(std::string_view text) {
    GameDataReading reading;
    std::optional<json::Json> parsed = json::Parse(text, "GameData");
    if (!parsed || !parsed->is_object()) {
        std::string what = parsed ? std::string("a JSON ") + parsed->type_name() : std::string("not JSON");
        engine::log::errorf("GameData: the stored record is ", what, ", not a record; defaults are used");
        reading.outcome = GameDataReading::Outcome::Unreadable;
        return reading;
    }

    GameData& d = reading.data;
    json::FieldReader r(*parsed, "GameData");
    r.Int("Nipple", d.Nipple);
    r.Int("TeamCount", d.TeamCount);
    r.Bool("OpenSound", d.OpenSound);
    r.Bool("OpenShake", d.OpenShake);
    if (auto it = parsed->find("LastBuyTime"); it != parsed->end() && !it->is_null()) {
        std::string stamp;
        if (json::ReadString(*it, stamp)) d.LastBuyTime = GameDateTime::FromText(stamp);
        // One test covers both a value that is not a string and a string that FromText refuses,
        // since the field is still empty in either case.
        if (!d.LastBuyTime) r.Reject("LastBuyTime", "not a date and time in the form YYYY-MM-DDTHH:MM:SS");
    }
    r.Int("LastBuyCount", d.LastBuyCount);
    r.Int("SkinIndex", d.SkinIndex);
    // A stored array replaces the default {0} altogether, even when it is empty; normalise then
    // puts skin 0 back. Entries that are not integers are only counted here, and unknown or
    // repeated numbers are left to normalise.
    if (const json::Json* skins = r.Array("SkinUnLockLst")) {
        std::vector<int> owned;
        std::size_t unusable = 0;
        std::string first;
        for (const json::Json& entry : *skins) {
            int skin = 0;
            if (json::ReadInt(entry, skin))
                owned.push_back(skin);
            else if (unusable++ == 0)
                first = entry.type_name();
        }
        if (unusable > 0)
            r.Reject("SkinUnLockLst", std::to_string(unusable) +
                                          (unusable == 1 ? " entry is" : " entries are") +
                                          " no skin index (the first: a " + first + "); left out");
        d.SkinUnLockLst = std::move(owned);
    }
    r.Int("money", d.money);
    r.Int("level", d.level);
    r.String("Language", d.Language);
    r.Int("HintsShown", d.HintsShown);

    // Runs once all members are in, because the selected skin is checked against the owned list.
    // It has its own statement so that an earlier rejection cannot short-circuit the repair away.
    bool repaired = normalise(d);
    if (r.rejected() > 0 || repaired) reading.outcome = GameDataReading::Outcome::Repaired;
    return reading;
}

} // namespace game
