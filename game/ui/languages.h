#pragma once
// The game's languages: English, built into the program, and Simplified Chinese, each a string table
// "Strings/<language>". The one shown is the saved choice, or else the system's locale.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

inline constexpr const char* kEnglish = "en";
inline constexpr const char* kSimplifiedChinese = "zh-Hans";

// The languages the settings panel steps through, in order.
const std::vector<std::string>& Languages();
// The game's language for a locale ("zh_CN", "zh-TW", "en_GB", ""): Chinese for any Chinese locale,
// English for the rest.
std::string LanguageForLocale(std::string_view locale);
// The saved choice when it is one of the game's languages, else the language of `locale`.
std::string ChooseLanguage(std::string_view saved, std::string_view locale);
// The language after `language` in Languages() (the first after the last, or after an unknown one).
std::string NextLanguage(std::string_view language);

// Shows `language` in every label that shows a key, now and from now on; the built-in English for a
// table that cannot be used (error line). False when the scene has no UI or the table was unusable.
bool ShowLanguage(engine::Scene& scene, std::string_view language);
// The English texts compiled into the program (from assets/Strings/en.json), as JSON text.
std::string_view BuiltInEnglishTable();

} // namespace game
