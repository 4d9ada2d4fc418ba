#pragma once
// Checks of every path a run reads or writes, made before anything is written: a bad flag gives a
// clear message and leaves no file behind (no data folder, no log, no recording).

#include "app/options.h"

#include <string>

namespace app {

// Empty when `folder` is a writable folder, or is missing and can be made (its nearest existing
// ancestor is a writable folder); otherwise the message, naming `flag`.
std::string checkWritableFolder(const std::string& folder, const std::string& flag);
// Empty when `file` can be written: its folder exists and is writable, and it is not itself a folder.
std::string checkWritableFile(const std::string& file, const std::string& flag);

// The first problem with the run's paths (overlay, input, data folder, log, recording, screenshots),
// or empty. `dataFolder` is the folder the run will use (the default one when --data-dir is absent).
std::string checkStartupPaths(const Options& options, const std::string& dataFolder);

} // namespace app
