// The desktop's preferred locale is read from the environment as SDL reads it: checked against SDL's own
// answer for the same environment, case by case, odd ones included.

#include "engine/platform/locale.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets the variable for the test's life, or unsets it; the old value comes back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(PreferredLocale, ReadsTheEnvironmentAsSdlDoes) {
    using V = std::optional<std::string>;
    const std::string longName(200, 'x');
    const struct {
        V lang, language, lcAll, sdlList;
        std::string expected;
    } cases[] = {
        {{}, {}, {}, {}, ""},
        {"en_US.UTF-8", {}, {}, {}, "en_US"},
        {"C", {}, {}, {}, ""},
        {"C.UTF-8", "de:fr_CA", {}, {}, "de"},
        {"POSIX", {}, {}, {}, "POSIX"},
        {"fr_FR@euro", {}, {}, {}, "fr_FR"},
        {"sr_RS.UTF-8@latin", {}, {}, {}, "sr_RS"},
        {"zh_CN.GB2312", "en", {}, {}, "zh_CN"},
        {{}, "::pt_BR:de", {}, {}, "pt_BR"},
        {"", "it_IT", {}, {}, "it_IT"},
        {{}, {}, "es_ES.UTF-8", {}, ""}, // LC_ALL is not read
        {"en_", {}, {}, {}, "en_"},
        {"_US", {}, {}, {}, "_US"},
        {"de_DE_x", {}, {}, {}, "de_x"},
        {"en US_GB", {}, {}, {}, "en_GB"},
        {"x.y_z", {}, {}, {}, "x"},
        {":", {}, {}, {}, ""},
        {longName, "de", {}, {}, std::string(127, 'x')}, // SDL keeps 127 characters of the list
        {"en_US", {}, {}, "ja_JP,ko", "ja_JP"},
        {"en_US", {}, {}, "  ,en", ",en"}, // an entry's first character is its own, even a comma
        {"en_US", {}, {}, "", ""},
        {"en_US", {}, {}, " nl_BE ,fr", "nl_BE"},
    };
    for (const auto& c : cases) {
        ScopedVariable lang("LANG", c.lang), language("LANGUAGE", c.language), lcAll("LC_ALL", c.lcAll),
            sdlList("SDL_PREFERRED_LOCALES", c.sdlList);
        const std::string label =
            c.lang.value_or("-") + " / " + c.language.value_or("-") + " / " + c.sdlList.value_or("-");
        EXPECT_EQ(engine::preferredLocale(), engine::sdlPreferredLocale()) << label;
        EXPECT_EQ(engine::preferredLocale(), c.expected) << label;
    }
}
