#pragma once
// Parsing and writing JSON text without exceptions: every failure is an error line naming the source
// and the place, and the caller gets none. Nesting is capped so hostile input cannot exhaust the stack.
// `OrderedJson` keeps members in insertion order, for formats whose member order is fixed.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

inline constexpr int kMaxJsonDepth = 64;

enum class JsonStyle { Compact, Pretty };

// `source` names the text in error lines ("prefs.json", "Cfg/LevelTable"). A key found twice in one
// object is refused with an error line (nlohmann would keep the last silently).
std::optional<Json> parseJson(std::string_view text, std::string_view source, int maxDepth = kMaxJsonDepth);
std::optional<OrderedJson> parseOrderedJson(std::string_view text, std::string_view source,
                                            int maxDepth = kMaxJsonDepth);

// Compact is one line without spaces; Pretty indents by two. None with an error line when a string
// holds invalid UTF-8 or a number is not finite (JSON has no NaN or infinity).
std::optional<std::string> writeJson(const Json& value, std::string_view source,
                                     JsonStyle style = JsonStyle::Compact);
std::optional<std::string> writeJson(const OrderedJson& value, std::string_view source,
                                     JsonStyle style = JsonStyle::Compact);

bool isValidUtf8(std::string_view text);

// A short, readable rendering of a value for error lines (type and a clipped dump).
std::string describeJson(const Json& value);

} // namespace engine
