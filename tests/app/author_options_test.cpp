// The command line of frogrun-author: each command's operands and flags, and what is refused.

#include "app/author_options.h"

#include <gtest/gtest.h>

using app::AuthorOptions;
using app::parseAuthorOptions;

namespace {

// Checks the author tool's command line from both sides, through parseAuthorOptions alone, which
// takes the arguments without a program name and returns an error text beside the parsed options.
// The first test requires an empty error before it reads the options of a good command line. The
// second feeds bad command lines and compares the whole error text, so a reworded message has to
// be changed here too.
TEST(AuthorOptionsTest, CommandsTakeTheirOperandsAndFlags) {
    auto exported = parseAuthorOptions({"export", "a.json", "b.json", "--out", "LevelGroup.json"});
    ASSERT_EQ(exported.error, "");
    EXPECT_EQ(exported.options.command, AuthorOptions::Command::Export);
    EXPECT_EQ(exported.options.scenes, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(exported.options.out, "LevelGroup.json");

    auto imported = parseAuthorOptions({"import", "LevelGroup.json", "--out", "scene.json"});
    ASSERT_EQ(imported.error, "");
    EXPECT_EQ(imported.options.input, "LevelGroup.json");

    // No scene is named here and lint still accepts it, whereas export without a scene is refused
    // below.
    auto lint = parseAuthorOptions({"lint", "--strict", "--table", "t.json"});
    ASSERT_EQ(lint.error, "");
    EXPECT_TRUE(lint.options.strict);
    EXPECT_TRUE(lint.options.scenes.empty()) << "the game's scenes by default";
    EXPECT_EQ(lint.options.table, "t.json");

    // The first operand of preview is the level and later ones are scenes, even when flags stand
    // between them: 7 is read as the level and s.json, after --out, as a scene.
    auto preview = parseAuthorOptions({"preview", "7", "--seed", "42", "--out", "p.png", "s.json"});
    ASSERT_EQ(preview.error, "");
    EXPECT_EQ(preview.options.level, 7);
    EXPECT_EQ(preview.options.seed, 42u);
    EXPECT_EQ(preview.options.scenes, std::vector<std::string>{"s.json"});

    // Help wins over the checks of the command itself: export without a scene or --out would
    // otherwise be an error.
    EXPECT_EQ(parseAuthorOptions({"export", "--help"}).options.command, AuthorOptions::Command::Help);
    for (const char* help : {"-h", "--help", "help"})
        EXPECT_EQ(parseAuthorOptions({help}).options.command, AuthorOptions::Command::Help) << help;
    EXPECT_EQ(parseAuthorOptions({"--version"}).options.command, AuthorOptions::Command::Version);

    // Both spellings of a value are mixed on purpose, --runs=4 and --jobs 2. The range 3-5 is
    // split into a first and a last level.
    auto balance = parseAuthorOptions({"balance", "--levels", "3-5", "--runs=4", "--jobs", "2", "--json"});
    ASSERT_EQ(balance.error, "");
    EXPECT_EQ(balance.options.firstLevel, 3);
    EXPECT_EQ(balance.options.lastLevel, 5);
    EXPECT_EQ(balance.options.runs, 4);
    EXPECT_EQ(balance.options.jobs, 2);
    EXPECT_TRUE(balance.options.json);
}

TEST(AuthorOptionsTest, BadCommandLinesSayWhatIsWrong) {
    // Each row pairs the arguments with the full message expected. An option known to one command
    // is still refused for another, as --seed is for lint.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no command"},
        {{"draw"}, "unknown command \"draw\""},
        {{"export", "--out", "f.json"}, "export needs at least one authoring scene"},
        {{"export", "a.json"}, "export needs --out FILE"},
        {{"export", "a.json", "--out"}, "--out needs a file"},
        {{"import", "a.json", "b.json", "--out", "s.json"}, "import needs exactly one level-group file"},
        {{"lint", "--out", "x"}, "lint writes nothing; --out is not for it"},
        {{"lint", "--seed", "3"}, "unknown option \"--seed\" for lint"},
        {{"preview", "zero", "--out", "p.png"}, "preview needs a level number (1 or more)"},
        {{"preview", "0", "--out", "p.png"}, "preview needs a level number (1 or more)"},
        {{"preview", "3", "--out", "p.png", "--seed", "-1"}, "--seed needs a number from 0 to 4294967295"},
        {{"preview", "3"}, "preview needs --out FILE.png"},
        {{"balance", "--levels", "5-3"}, "--levels needs a range A-B of level numbers, 1 <= A <= B"},
        {{"balance", "--runs", "0"}, "--runs needs a number from 1 to 1000"},
        {{"balance", "--jobs"}, "--jobs needs a number from 1 to 1000"},
        {{"balance", "extra"}, "balance takes no operands, only --levels, --runs, --jobs and --json"},
        {{"balance", "--out", "x"}, "balance prints its table; --out is not for it"},
        {{"lint", "--table"}, "--table needs a file"},
    };
    // An empty argument list is one of the cases, so args[0] may only be read after the check.
    for (const auto& [args, error] : cases)
        EXPECT_EQ(parseAuthorOptions(args).error, error) << (args.empty() ? "(nothing)" : args[0]);
}

} // namespace
