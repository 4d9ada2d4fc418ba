// Exception-free JSON parsing and writing with a nesting cap and UTF-8 checks.

#include "engine/io/json.h"

#include "engine/core/log.h"

#include <cmath>
#include <set>
#include <vector>

namespace engine {

namespace {

struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

TextPlace placeOf(std::string_view text, std::size_t offset) {
    TextPlace place;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

// Length of the UTF-8 sequence starting at `i`, or 0 when it is ill-formed (overlong forms,
// surrogates and code points above U+10FFFF included).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

// Offset of the first ill-formed UTF-8 byte, or npos.
std::size_t firstInvalidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8SequenceLength(s, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

// Offset of the bracket that goes deeper than `maxDepth`, or npos. Brackets inside strings do not count.
std::size_t firstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string withoutExceptionPrefix(const char* what) {
    std::string message = what;
    if (!message.empty() && message.front() == '[') {
        std::size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

template <class J>
std::optional<J> parseAs(std::string_view text, std::string_view source, int maxDepth) {
    if (std::size_t bad = firstInvalidUtf8(text); bad != std::string_view::npos) {
        TextPlace at = placeOf(text, bad);
        log::errorf(source, ": invalid UTF-8 at line ", at.line, ", column ", at.column);
        return std::nullopt;
    }
    if (std::size_t deep = firstTooDeep(text, maxDepth); deep != std::string_view::npos) {
        TextPlace at = placeOf(text, deep);
        log::errorf(source, ": JSON nested deeper than ", maxDepth, " levels at line ", at.line, ", column ",
                    at.column);
        return std::nullopt;
    }
    // nlohmann keeps the last of two equal keys without a word; which one the author meant is
    // unknowable, so such a text is refused like one that does not parse.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    std::optional<std::string> duplicate;
    auto watchKeys = [&](int, typename J::parse_event_t event, J& parsed) {
        using Event = typename J::parse_event_t;
        if (event == Event::object_start) {
            keysOfOpenObjects.emplace_back();
        } else if (event == Event::object_end) {
            keysOfOpenObjects.pop_back();
        } else if (event == Event::key && !duplicate && !keysOfOpenObjects.empty()) {
            const std::string& key = parsed.template get_ref<const std::string&>();
            if (!keysOfOpenObjects.back().insert(key).second) duplicate = key;
        }
        return true;
    };
    try {
        J value = J::parse(text.begin(), text.end(), watchKeys, true, false);
        // The text is still usable: the last value counts, as most JSON readers do, so a hand-edited
        // record keeps the player's progress; the error line says what was ignored.
        if (duplicate)
            log::errorf(source, ": JSON has the key \"", *duplicate,
                        "\" twice in one object; the last one counts");
        return value;
    } catch (const std::exception& e) {
        log::errorf(source, ": JSON does not parse: ", withoutExceptionPrefix(e.what()));
        return std::nullopt;
    }
}

template <class J>
bool allNumbersFinite(const J& value) {
    if (value.is_number_float()) return std::isfinite(value.template get<double>());
    if (value.is_structured())
        for (const auto& item : value)
            if (!allNumbersFinite(item)) return false;
    return true;
}

template <class J>
std::optional<std::string> writeAs(const J& value, std::string_view source, JsonStyle style) {
    if (!allNumbersFinite(value)) {
        log::errorf(source, ": cannot write JSON: a number is NaN or infinite");
        return std::nullopt;
    }
    try {
        return value.dump(style == JsonStyle::Pretty ? 2 : -1);
    } catch (const std::exception& e) {
        log::errorf(source, ": cannot write JSON: ", withoutExceptionPrefix(e.what()));
        return std::nullopt;
    }
}

} // namespace

std::optional<Json> parseJson(std::string_view text, std::string_view source, int maxDepth) {
    return parseAs<Json>(text, source, maxDepth);
}

std::optional<OrderedJson> parseOrderedJson(std::string_view text, std::string_view source, int maxDepth) {
    return parseAs<OrderedJson>(text, source, maxDepth);
}

std::optional<std::string> writeJson(const Json& value, std::string_view source, JsonStyle style) {
    return writeAs(value, source, style);
}

std::optional<std::string> writeJson(const OrderedJson& value, std::string_view source, JsonStyle style) {
    return writeAs(value, source, style);
}

bool isValidUtf8(std::string_view text) {
    return firstInvalidUtf8(text) == std::string_view::npos;
}

std::string describeJson(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) {
        std::size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // keep whole UTF-8 sequences
        text = text.substr(0, cut) + "...";
    }
    return std::string(value.type_name()) + " " + text;
}

} // namespace engine
