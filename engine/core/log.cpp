/*
 * Sends each finished line to up to three places: stderr, a rotating log file once one is open,
 * and a sink callback while one is set. The targets and switches live in one process-wide Logger,
 * and trace and error both go through write. LineBuffer lends tracef and errorf the string they
 * build a line in, one per thread, so building needs no lock.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

struct Logger {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::string filePath;
    bool stderrTraces = true;
    bool stderrErrors = true;
    Sink sink = nullptr;
    void* sinkContext = nullptr;

    Logger() {
        auto consoleSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        console = std::make_shared<spdlog::logger>("console", consoleSink);
        console->set_pattern("%L %v");
        console->set_level(spdlog::level::trace);
    }
};

Logger& logger() {
    static Logger instance;
    return instance;
}

void write(bool isError, std::string_view line) {
    Logger& l = logger();
    auto level = isError ? spdlog::level::err : spdlog::level::info;
    // Passed through "{}" so that braces in the line print as text and are not read as a format.
    // The two stderr switches are separate: with traces off, errors still print.
    if (isError ? l.stderrErrors : l.stderrTraces) l.console->log(level, "{}", line);
    if (l.file) {
        l.file->log(level, "{}", line);
        if (isError) l.file->flush();
    }
    if (l.sink) l.sink(l.sinkContext, isError, line);
}

} // namespace

namespace detail {

namespace {
struct ThreadLine {
    std::string text;
    bool inUse = false;
};
thread_local ThreadLine threadLine;
} // namespace

// The first LineBuffer alive on a thread borrows the thread's string; a nested one points at its
// own. m_text then tells the destructor which it was, so a nested buffer going away does not
// release the string its outer one is still filling.
LineBuffer::LineBuffer() : m_text(threadLine.inUse ? &m_own : &threadLine.text) {
    if (m_text == &threadLine.text) {
        threadLine.inUse = true;
        threadLine.text.clear(); // keeps its capacity
    }
}

LineBuffer::~LineBuffer() {
    if (m_text == &threadLine.text) threadLine.inUse = false;
}

// "%g" is how a stream prints a floating-point number by default (precision 6).
void appendFloat(std::string& line, double value) {
    char digits[32];
    int n = std::snprintf(digits, sizeof digits, "%g", value);
    // snprintf returns the length it wanted, or a negative value on failure, so the count is
    // capped at the 31 characters that fit before the terminator.
    if (n > 0) line.append(digits, std::size_t(std::min(n, int(sizeof digits) - 1)));
}

void appendFloat(std::string& line, long double value) {
    char digits[48];
    int n = std::snprintf(digits, sizeof digits, "%Lg", value);
    if (n > 0) line.append(digits, std::size_t(std::min(n, int(sizeof digits) - 1)));
}

} // namespace detail

void trace(std::string_view line) {
    write(false, line);
}
void error(std::string_view line) {
    write(true, line);
}

bool openFile(const std::string& path) {
    try {
        // A few files of bounded size: "frogrun.log", then "frogrun.1.log" and "frogrun.2.log" older.
        auto fileSink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileLimitBytes, kOlderFiles);
        auto file = std::make_shared<spdlog::logger>("file", fileSink);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e %L %v");
        file->set_level(spdlog::level::trace);
        // Every line reaches the file whole as it is written, so a crash cuts none short (a few hundred
        // lines a session: the cost is nothing).
        file->flush_on(spdlog::level::trace);
        // Stored only once the logger is complete: if opening throws, an earlier file and its path
        // stay in use.
        logger().file = file;
        logger().filePath = path;
        return true;
    } catch (const std::exception& e) {
        error(concat("cannot open log file ", path, ": ", e.what()));
        return false;
    }
}

void closeFile() {
    if (logger().file) logger().file->flush();
    logger().file.reset();
    logger().filePath.clear();
}

const std::string& filePath() {
    return logger().filePath;
}

void setStderrTraces(bool enabled) {
    logger().stderrTraces = enabled;
}

void setStderrErrors(bool enabled) {
    logger().stderrErrors = enabled;
}

void setSink(Sink sink, void* context) {
    logger().sink = sink;
    logger().sinkContext = context;
}

} // namespace engine::log
