#pragma once
// Parsing and writing JSON text without exceptions: every failure is an error line naming the source
// and the place, and the caller gets none. Nesting is capped so hostile input cannot exhaust the stack.
// `OrderedJson` keeps members in insertion order, for formats whose member order is fixed.
// Reading takes time and memory in proportion to the text, has a size cap per kind of file, and gives
// up when the program is asked to stop (engine/core/stop_request.h).

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

inline constexpr int kMaxJsonDepth = 64;
// Texts longer than this are refused unless their reader allows more: no table, template, clip or level
// of ours comes near (the largest is some 200 KB), and a hostile one should not cost a long load.
inline constexpr std::size_t kMaxJsonBytes = std::size_t(16) << 20;

struct JsonLimits {
    std::size_t maxBytes = kMaxJsonBytes;
    int maxDepth = kMaxJsonDepth;
};

enum class JsonStyle { Compact, Pretty };

// `source` names the text in error lines ("prefs.json", "Cfg/LevelTable"). A key found twice in one
// object is an error line and the last one counts (nlohmann would keep the last silently).
std::optional<Json> parseJson(std::string_view text, std::string_view source, JsonLimits limits = {});
std::optional<OrderedJson> parseOrderedJson(std::string_view text, std::string_view source,
                                            JsonLimits limits = {});

// Reads a text that must be a JSON array one element at a time: `element` gets each element and its
// index as soon as the element is complete, and it is dropped after, so memory is that of one element
// however long the array. False when the text is refused (an error line, as parseJson gives), when it is
// not an array (an error line), when the program is asked to stop (an error line) or when `element`
// returns false (its own lines).
bool forEachJsonArrayElement(std::string_view text, std::string_view source,
                             const std::function<bool(const Json& element, std::size_t index)>& element,
                             JsonLimits limits = {});

// "3.2 MB" or "512 bytes", for error lines about sizes.
std::string describeByteCount(std::size_t bytes);

// Compact is one line without spaces; Pretty indents by two. None with an error line when a string
// holds invalid UTF-8 or a number is not finite (JSON has no NaN or infinity).
std::optional<std::string> writeJson(const Json& value, std::string_view source,
                                     JsonStyle style = JsonStyle::Compact);
std::optional<std::string> writeJson(const OrderedJson& value, std::string_view source,
                                     JsonStyle style = JsonStyle::Compact);

// Append to a text kept between writes, the way writeJson writes: for records written often (the saved
// record, the stored preferences), which then allocate nothing once the text has grown to its size.
// `text` is appended as a JSON string, escaped as writeJson escapes it (UTF-8 as it is; valid UTF-8 is the
// caller's to check).
void appendJsonString(std::string& out, std::string_view text);
void appendJsonInt(std::string& out, long long value);

bool isValidUtf8(std::string_view text);

// A short, readable rendering of a value for error lines (type and a clipped dump).
std::string describeJson(const Json& value);

} // namespace engine
