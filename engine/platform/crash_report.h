#pragma once
// A short report when the process dies of a fatal signal (a crash, an abort): the signal and a backtrace,
// appended to the log file and to stderr, made durable, before the process ends as the signal would end
// it. It writes nothing else: the saved record is replaced only whole (a temporary file renamed over it),
// so a crash leaves the old record or the new one.

#include <string>

namespace engine {

// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT from now on; the report goes to `logFile` (the log
// being written, opened again for appending) and to stderr. False, with an error line, when the file
// cannot be opened (the report then goes to stderr only).
bool installCrashReport(const std::string& logFile);

} // namespace engine
