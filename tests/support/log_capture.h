#pragma once
// Captures the log lines written while it lives, so tests can assert on error lines.

#include <string>
#include <vector>

namespace test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& errors() const { return m_errors; }
    const std::vector<std::string>& traces() const { return m_traces; }
    bool hasError(const std::string& fragment) const;
    bool hasTrace(const std::string& fragment) const;
    void clear();

private:
    std::vector<std::string> m_errors;
    std::vector<std::string> m_traces;
};

} // namespace test
