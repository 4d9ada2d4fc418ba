#pragma once
// Player-visible texts by key in the language being shown. Each language is a resource
// "Strings/<language>" holding one JSON object of key → text ({"hud.level": "LEVEL"}); the built-in
// language (English) answers for keys the shown one lacks. A table that is missing, damaged or foreign
// (not an object of texts) is an error line, and the built-in language is shown in its place.
// Labels that show a key register here and are re-texted when the language changes.

#include "engine/core/handle.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class Text;

class StringTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    // The built-in language and its texts: what shows when a table is unusable.
    void setBuiltIn(std::string language, Entries entries);
    const std::string& builtInLanguage() const { return m_builtInLanguage; }

    // Shows `language`: its table is read from `resources` (the built-in language's too, when it is a
    // resource). False, with an error line, when the table cannot be used; the built-in texts show then.
    // Every registered label is re-texted either way.
    bool setLanguage(const Resources& resources, std::string_view language);
    const std::string& language() const { return m_language; }

    // The text of `key` in the shown language, else in the built-in one; none when neither has it.
    std::optional<std::string_view> find(std::string_view key) const;

    // Parses a table's JSON text; none, with an error line naming `source`, unless it is an object whose
    // members are all texts (valid UTF-8).
    static std::optional<Entries> parse(std::string_view text, std::string_view source);

    // `label` shows `key` from now on (registered while it lives).
    void bind(Text& label, std::string key);

private:
    void retext();

    std::string m_builtInLanguage;
    Entries m_builtIn;
    std::string m_language;
    Entries m_shown;
    struct Bound {
        Handle<Text> label;
        std::string key;
    };
    std::vector<Bound> m_bound;
};

} // namespace engine
