// frogrun-author: the level tools. Exports authoring scenes to the level-group file, imports a
// level-group file as an authoring scene, lints the levels and draws a level's course from above
// (docs/levels.md).

#include "app/author_options.h"
#include "app/install_paths.h"
#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "game/authoring/authoring_engine.h"
#include "game/authoring/authoring_scene.h"
#include "game/authoring/balance.h"
#include "game/authoring/course_preview.h"
#include "game/authoring/level_group_export.h"
#include "game/authoring/level_group_import.h"
#include "game/authoring/level_lint.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

using game::AuthoringFindings;

// The game's authoring scenes, in file-name order (the order their groups take in the file).
app::GameFolders g_folders; // found beside the program at start

// Runs one command of the level tools and turns its outcome into the exit status. main parses the
// arguments, answers help and version at once, then finds the game's folders and stores them in
// g_folders, which the run functions and gameScenes read for their defaults. Balance runs without
// the shared engine; the other commands get one made in main. Results go to standard output and
// errors to standard error, with status 0 for success, 1 for a failure or finding and 2 for a bad
// command line.
std::vector<std::string> gameScenes() {
    std::vector<std::string> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list here instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(g_folders.levels, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    // Directory iteration has no promised order, so without the sort the order of the scenes could
    // differ between machines.
    std::sort(files.begin(), files.end());
    return files;
}

void printErrors(const AuthoringFindings& errors) {
    for (const auto& e : errors)
        std::cerr << "error: " << e.line() << "\n";
}

// Goes on after a file with errors, so one run shows the findings of every file. Success means
// that no file added a finding.
bool loadScenes(game::AuthoringScenes& scenes, const std::vector<std::string>& files) {
    AuthoringFindings errors;
    for (const std::string& file : files)
        scenes.loadFile(file, errors);
    printErrors(errors);
    return errors.empty();
}

int runExport(engine::Engine& engine, const app::AuthorOptions& o) {
    game::AuthoringScenes scenes(engine.scene());
    // All scenes must load before the exporter is called, so one bad scene leaves the output file
    // as it was.
    if (!loadScenes(scenes, o.scenes)) {
        std::cerr << "frogrun-author: nothing written to " << o.out << "\n";
        return 1;
    }
    game::ExportOutcome outcome =
        game::ExportLevelGroupFile(scenes.exportAll(), o.out, engine.files(), engine.resources());
    for (const std::string& w : outcome.warnings)
        std::cerr << "warning: " << w << "\n";
    printErrors(outcome.errors);
    // The status follows `written`, not the lists: warnings are printed but do not fail the
    // export.
    if (!outcome.written) {
        std::cerr << "frogrun-author: nothing written to " << o.out << "\n";
        return 1;
    }
    std::cout << "frogrun-author: " << outcome.groups << " groups written to " << o.out << "\n";
    return 0;
}

// Reads, parses and converts first and writes last, so each refusal before the write leaves the
// output file untouched.
int runImport(engine::Engine& engine, const app::AuthorOptions& o) {
    std::string text;
    if (engine::IoStatus read = engine.files().readFile(o.input, text); !read) {
        std::cerr << "error: " << o.input << ": cannot be read: " << read.reason() << "\n";
        return 1;
    }
    std::optional<game::LevelGroupConfigList> list = game::LevelGroupConfigList::Parse(text);
    if (!list) {
        std::cerr << "error: " << o.input << ": not a level-group file (see the line above)\n";
        return 1;
    }
    AuthoringFindings errors;
    std::optional<std::string> scene = game::ImportLevelGroup(*list, engine.scene(), o.input, errors);
    printErrors(errors);
    if (!scene) {
        std::cerr << "frogrun-author: nothing written to " << o.out << "\n";
        return 1;
    }
    // Compares the converted scene with the list it came from. What differs is only warned about;
    // the scene is still written.
    for (const std::string& w : game::CheckImportRoundTrip(*list, *scene, o.out, engine.scene()))
        std::cerr << "warning: " << w << "\n";
    // Compares the input's exact text with what the exporter would write for the same records, so
    // a difference in spacing alone is enough for this note. It does not change the status.
    if (text != game::LevelGroupText(*list))
        std::cerr << "note: " << o.input
                  << " is not laid out as the exporter writes; its export will hold the "
                  << "same records in the exporter's layout\n";
    if (engine::IoStatus written = engine::writeFileAtomic(engine.files(), o.out, *scene); !written) {
        std::cerr << "error: " << o.out << ": cannot be written: " << written.reason() << "\n";
        return 1;
    }
    std::cout << "frogrun-author: " << list->lst.size() << " groups written to " << o.out << "\n";
    return 0;
}

// Files and table default separately, so given scenes can be checked against the game's own table.
// Findings go to standard output because they are this command's result.
int runLint(engine::Engine& engine, const app::AuthorOptions& o) {
    std::vector<std::string> files = o.scenes.empty() ? gameScenes() : o.scenes;
    std::string table = o.table.empty() ? g_folders.assets + "/Cfg/LevelTable.json" : o.table;
    game::LintReport report = game::LintLevels(files, table, engine.scene());
    for (const auto& f : report.findings)
        std::cout << f.line() << "\n";
    for (const auto& w : report.warnings)
        std::cout << "warning: " << w.line() << "\n";
    std::cout << "frogrun-author lint: " << report.levels << " levels, " << report.groups << " groups, "
              << report.findings.size() << " findings, " << report.warnings.size() << " warnings\n";
    // Two warnings and no findings give 0, or 1 with --strict; a single finding gives 1 either
    // way.
    bool failed = !report.findings.empty() || (o.strict && !report.warnings.empty());
    return failed ? 1 : 0;
}

int runPreview(engine::Engine& engine, const app::AuthorOptions& o) {
    std::vector<std::string> files = o.scenes.empty() ? gameScenes() : o.scenes;
    std::string table = o.table.empty() ? g_folders.assets + "/Cfg/LevelTable.json" : o.table;
    AuthoringFindings errors;
    bool drawn = game::PreviewLevel(files, table, o.level, o.seed, o.out, engine.scene(), errors);
    printErrors(errors);
    // Errors are printed whether or not a picture was drawn; only `drawn` decides the status.
    if (!drawn) return 1;
    std::cout << "frogrun-author: level " << o.level << " (seed " << o.seed << ") drawn to " << o.out << "\n";
    return 0;
}

int runBalance(const app::AuthorOptions& o) {
    std::vector<game::BalanceRun> runs =
        game::PlayLevels(o.firstLevel, o.lastLevel, o.runs, o.jobs, {g_folders.assets, g_folders.generated});
    std::vector<game::LevelBalance> levels = game::SummariseBalance(runs);
    // Printed before the count is checked, so the results that did arrive are shown even when some
    // runs are missing.
    std::cout << (o.json ? game::BalanceJson(levels) : game::BalanceTable(levels));
    // Both ends of the range count: levels 1-20 with 20 runs each make 20 * 20 = 400. The parser
    // has ensured that the last level is not below the first, so the difference cannot be
    // negative.
    std::size_t expected = std::size_t(o.lastLevel - o.firstLevel + 1) * std::size_t(o.runs);
    if (runs.size() != expected) {
        std::cerr << "frogrun-author: " << expected - runs.size() << " of " << expected
                  << " runs gave no result\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    app::AuthorParseResult parsed = app::parseAuthorOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "frogrun-author: " << parsed.error << "\n\n" << app::authorUsage();
        return 2;
    }
    const app::AuthorOptions& o = parsed.options;
    using C = app::AuthorOptions::Command;
    // Help and version are answered before the folders are looked for, so they work even where the
    // game's assets are absent.
    if (o.command == C::Help) {
        std::cout << app::authorUsage();
        return 0;
    }
    if (o.command == C::Version) {
        std::cout << app::authorVersionLine() << "\n";
        return 0;
    }
    engine::log::setStderrTraces(false);
    std::string searched;
    // `searched` is filled in for the message below, to tell the user where the assets were
    // expected.
    std::optional<app::GameFolders> folders = app::locateGameFolders(app::programFolder(argv[0]), searched);
    if (!folders) {
        std::cerr << "frogrun-author: the game's assets are not beside the program (looked in " << searched
                  << ")\n";
        return 1;
    }
    // Must be set before any run function is called: the default scenes, the default table and the
    // balance runs take their paths from it.
    g_folders = *folders;
    if (o.command == C::Balance) return runBalance(o); // each run has an engine of its own
    std::unique_ptr<engine::Engine> engine = game::MakeAuthoringEngine(g_folders.assets, g_folders.generated);
    // The last three cases have already returned above; they are listed so that the switch names
    // every command.
    switch (o.command) {
    case C::Export:
        return runExport(*engine, o);
    case C::Import:
        return runImport(*engine, o);
    case C::Lint:
        return runLint(*engine, o);
    case C::Preview:
        return runPreview(*engine, o);
    case C::Balance:
    case C::Help:
    case C::Version:
        break;
    }
    return 0;
}
