/*
 * Gathers log lines in memory, errors and traces apart, for as long as a LogCapture lives. The log
 * is given a raw `this`, so the object must stay at one address until its destructor removes the
 * sink.
 */
#include "tests/support/log_capture.h"

#include "engine/core/log.h"

#include <algorithm>

namespace test {

LogCapture::LogCapture() {
    engine::log::setStderrTraces(false);
    engine::log::setSink(
        [](void* self, bool isError, std::string_view line) {
            auto* capture = static_cast<LogCapture*>(self);
            (isError ? capture->m_errors : capture->m_traces).emplace_back(line);
        },
        this);
}

LogCapture::~LogCapture() {
    // Resets to no sink rather than the previous one, so captures must not be nested.
    engine::log::setSink(nullptr, nullptr);
    engine::log::setStderrTraces(true);
}

static bool contains(const std::vector<std::string>& lines, const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

bool LogCapture::hasError(const std::string& fragment) const {
    return contains(m_errors, fragment);
}
bool LogCapture::hasTrace(const std::string& fragment) const {
    return contains(m_traces, fragment);
}

void LogCapture::clear() {
    m_errors.clear();
    m_traces.clear();
}

} // namespace test
