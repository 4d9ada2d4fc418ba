// Path checks before the first write: folders that can be made or written, files that can be written.

#include "app/startup_checks.h"

#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// Checks the run's paths by asking the file system about them, without creating or opening
// anything. checkStartupPaths goes through the options in a fixed order and returns the first
// message; an empty string means no problem was found. The folder check climbs to the nearest
// existing ancestor, whereas the file check wants the parent folder to exist already.
enum class Kind { Missing, Folder, Other };

Kind kindOf(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder. Any failure counts as
    // Missing, including a link whose target is gone.
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

std::string parentOf(const std::string& path) {
    std::string trimmed = path;
    // Without this, "/a/b/" would give "/a/b" as its own parent instead of "/a". The size test
    // keeps "/" whole and spares an empty string the call to back().
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    std::size_t slash = trimmed.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

bool writable(const std::string& folder) {
    // Creating an entry in a folder needs both write and search permission on it.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

std::string checkWritableFolder(const std::string& folder, const std::string& flag) {
    std::string existing = folder;
    Kind kind = kindOf(existing);
    // Each step shortens the path until something exists, or until "." or "/" ends the climb. For
    // "/home/u/x/y" with only "/home/u" present, the permission test below is made on "/home/u".
    while (kind == Kind::Missing && existing != "." && existing != "/") {
        existing = parentOf(existing);
        kind = kindOf(existing);
    }
    if (kind == Kind::Other) return flag + " " + folder + ": \"" + existing + "\" is a file, not a folder";
    if (kind != Kind::Folder || !writable(existing))
        return flag + " " + folder + ": the folder \"" + existing + "\" cannot be written";
    return {};
}

std::string checkWritableFile(const std::string& file, const std::string& flag) {
    if (kindOf(file) == Kind::Folder) return flag + " " + file + ": is a folder, not a file";
    std::string folder = parentOf(file);
    Kind kind = kindOf(folder);
    if (kind == Kind::Missing) return flag + " " + file + ": the folder \"" + folder + "\" does not exist";
    if (kind != Kind::Folder) return flag + " " + file + ": \"" + folder + "\" is not a folder";
    if (!writable(folder)) return flag + " " + file + ": the folder \"" + folder + "\" cannot be written";
    return {};
}

std::string checkStartupPaths(const Options& options, const std::string& dataFolder) {
    if (!options.assetsDir.empty() && kindOf(options.assetsDir) != Kind::Folder)
        return "--assets " + options.assetsDir + " is not a folder";
    if (!options.inputFile.empty() && kindOf(options.inputFile) != Kind::Other)
        return "--input " + options.inputFile + ": no such file";
    // Unlike the checks around it, this one has no test for an empty option, because the data
    // folder is passed in whether or not the flag was given.
    if (std::string error = checkWritableFolder(dataFolder, "--data-dir"); !error.empty()) return error;
    if (!options.logFile.empty())
        if (std::string error = checkWritableFile(options.logFile, "--log"); !error.empty()) return error;
    if (!options.recordFile.empty())
        if (std::string error = checkWritableFile(options.recordFile, "--record"); !error.empty())
            return error;
    for (const Screenshot& shot : options.screenshots)
        if (std::string error = checkWritableFile(shot.file, "--screenshot"); !error.empty()) return error;
    return {};
}

} // namespace app
