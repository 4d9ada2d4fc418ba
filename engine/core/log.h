#pragma once
// Trace and error lines, UTF-8, to stderr and (once opened) to a log file.

#include <sstream>
#include <string>
#include <string_view>

namespace engine::log {

void trace(std::string_view line);
void error(std::string_view line);

// Start copying every line to this file (appending); false with an error line when it cannot be opened.
bool openFile(const std::string& path);
void closeFile();
// Lines below this level are not printed to stderr (the file gets everything). Tests quiet traces.
void setStderrTraces(bool enabled);
// Error lines off stderr too: fuzz targets, which feed the readers millions of bad inputs.
void setStderrErrors(bool enabled);

// Test hook: every line also goes here while set ("T " or "E " prefixed).
using Sink = void (*)(void* context, bool isError, std::string_view line);
void setSink(Sink sink, void* context);

template <class... Parts>
std::string concat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

template <class... Parts>
void tracef(const Parts&... parts) {
    trace(concat(parts...));
}
template <class... Parts>
void errorf(const Parts&... parts) {
    error(concat(parts...));
}

} // namespace engine::log
