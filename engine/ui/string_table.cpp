// The texts of the shown language, with the built-in language behind them.

#include "engine/ui/string_table.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace engine {

// Labels bound earlier are re-texted, since their keys may now be answered from here. The shown
// language and its table stay as they were.
void StringTable::setBuiltIn(std::string language, Entries entries) {
    m_builtInLanguage = std::move(language);
    m_builtIn = std::move(entries);
    retext();
}

// One member that is not a string rejects the whole table. An empty object is accepted, and then
// the built-in texts answer for every key.
std::optional<StringTable::Entries> StringTable::parse(std::string_view text, std::string_view source) {
    std::optional<Json> parsed = parseJson(text, source);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        log::errorf("string table ", source, " is ", parsed->type_name(), ", not an object of texts");
        return std::nullopt;
    }
    Entries entries;
    for (const auto& [key, value] : parsed->items()) {
        if (!value.is_string()) {
            log::errorf("string table ", source, ": \"", key, "\" is ", value.type_name(), ", not a text");
            return std::nullopt;
        }
        entries.emplace(key, value.get<std::string>());
    }
    return entries;
}

bool StringTable::setLanguage(const Resources& resources, std::string_view language) {
    m_language = std::string(language);
    // Emptied before loading, so after a failure `find` falls through to the built-in texts
    // instead of the previous language's.
    m_shown.clear();
    bool usable = false;
    std::string path = "Strings/" + m_language;
    // The name must form a single path segment: "en" is looked up as "Strings/en", while an empty
    // name or "a/b" is refused before any resource is read.
    if (resourcePathProblem(path).empty() && !language.empty() &&
        language.find('/') == std::string_view::npos) {
        if (std::optional<std::string> text = resources.text(path, ResourceKind::Json)) {
            if (std::optional<Entries> entries = parse(*text, path)) {
                m_shown = std::move(*entries);
                usable = true;
            }
        }
    } else {
        log::errorf("language name refused: \"", language, "\"");
    }
    // This also happens when the built-in language is requested but has no usable resource: its
    // texts show, yet the result is false.
    if (!usable) {
        log::errorf("the texts of language \"", language, "\" cannot be shown; the built-in ",
                    m_builtInLanguage, " texts show instead");
        m_language = m_builtInLanguage;
    }
    retext();
    return usable;
}

// The views point into the tables' own strings, so copy one before calling `setLanguage` or
// `setBuiltIn`. An empty text in the shown table counts as found and hides the built-in one.
std::optional<std::string_view> StringTable::find(std::string_view key) const {
    if (auto it = m_shown.find(key); it != m_shown.end()) return std::string_view(it->second);
    if (auto it = m_builtIn.find(key); it != m_builtIn.end()) return std::string_view(it->second);
    return std::nullopt;
}

// A key without a text leaves the label as it is but is still registered, so a later language can
// fill it in.
void StringTable::bind(Text& label, std::string key) {
    if (std::optional<std::string_view> text = find(key))
        label.setText(std::string(*text));
    else if (!m_builtIn.empty())
        log::errorf("no text for \"", key, "\" (", label.object().path(), ")");
    auto it =
        std::find_if(m_bound.begin(), m_bound.end(), [&](const Bound& b) { return b.label.get() == &label; });
    // Each label has one entry, so binding it again replaces its key.
    if (it != m_bound.end()) {
        it->key = std::move(key);
        return;
    }
    m_bound.erase(std::remove_if(m_bound.begin(), m_bound.end(), [](const Bound& b) { return !b.label; }),
                  m_bound.end());
    m_bound.push_back({Handle<Text>(&label), std::move(key)});
}

void StringTable::retext() {
    // Entries of destroyed labels must go first, because the loop below dereferences the handles.
    m_bound.erase(std::remove_if(m_bound.begin(), m_bound.end(), [](const Bound& b) { return !b.label; }),
                  m_bound.end());
    for (Bound& b : m_bound)
        if (std::optional<std::string_view> text = find(b.key)) b.label->setText(std::string(*text));
}

} // namespace engine
