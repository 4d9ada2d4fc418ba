// Choosing and showing the game's language.

#include "game/ui/languages.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace game {

// Keeps the language list and turns the saved choice or the system's locale into one of its
// entries. ShowLanguage then hands that entry to the scene's UI, with the built-in English put in
// place beforehand.
const std::vector<std::string>& Languages() {
    static const std::vector<std::string> languages{kEnglish, kSimplifiedChinese};
    return languages;
}

std::string LanguageForLocale(std::string_view locale) {
    // "zh_CN" and "zh-TW" are both cut to "zh"; a locale without a separator is compared whole,
    // and an empty one gives English.
    std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    return language == "zh" ? kSimplifiedChinese : kEnglish;
}

std::string ChooseLanguage(std::string_view saved, std::string_view locale) {
    const auto& all = Languages();
    if (std::find(all.begin(), all.end(), saved) != all.end()) return std::string(saved);
    if (!saved.empty()) engine::log::errorf("the saved language \"", saved, "\" is not one of the game's");
    return LanguageForLocale(locale);
}

std::string NextLanguage(std::string_view language) {
    const auto& all = Languages();
    auto it = std::find(all.begin(), all.end(), language);
    // The unknown case is tested first because it + 1 must not be formed from end().
    return it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1);
}

bool ShowLanguage(engine::Scene& scene, std::string_view language) {
    auto* ui = scene.service<engine::UiSystem>();
    if (!ui) return false; // a scene without a UI (a test's) has nothing to show texts in
    engine::StringTable& strings = ui->strings();
    // English must be in place before showLanguage, which may fall back on it; texts that fail to
    // parse leave an empty table.
    if (strings.builtInLanguage().empty()) {
        std::optional<engine::StringTable::Entries> english =
            engine::StringTable::parse(BuiltInEnglishTable(), "the built-in English texts");
        strings.setBuiltIn(kEnglish, english ? std::move(*english) : engine::StringTable::Entries{});
    }
    bool shown = ui->showLanguage(language);
    engine::log::tracef("language: ", strings.language());
    return shown;
}

} // namespace game
