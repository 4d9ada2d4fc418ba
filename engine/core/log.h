#pragma once
// Trace and error lines, UTF-8, to stderr and (once opened) to a log file.

#include <charconv>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::log {

void trace(std::string_view line);
void error(std::string_view line);

// Start copying every line to this file (appending, each line flushed as written); false with an error
// line when it cannot be opened. Past kFileLimitBytes the file moves aside ("frogrun.1.log", the one
// before to "frogrun.2.log"; kOlderFiles are kept) and a new one begins.
inline constexpr std::size_t kFileLimitBytes = 1 << 20;
inline constexpr std::size_t kOlderFiles = 2;
bool openFile(const std::string& path);
void closeFile();
// The file being written, empty when none.
const std::string& filePath();
// Lines below this level are not printed to stderr (the file gets everything). Tests quiet traces.
void setStderrTraces(bool enabled);
// Error lines off stderr too: fuzz targets, which feed the readers millions of bad inputs.
void setStderrErrors(bool enabled);

// Test hook: every line also goes here while set ("T " or "E " prefixed).
using Sink = void (*)(void* context, bool isError, std::string_view line);
void setSink(Sink sink, void* context);

namespace detail {

// The line being built on this thread: kept from line to line, so that logging allocates nothing once it
// has seen its longest line. A line begun while another is being built (a part whose printing logs)
// gets a string of its own.
class LineBuffer {
public:
    LineBuffer();
    ~LineBuffer();
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    std::string& text() { return *m_text; }

private:
    std::string m_own;
    std::string* m_text;
};

void appendFloat(std::string& line, double value);
void appendFloat(std::string& line, long double value);

// Appends one part as an output stream prints it: text as it is, characters and numbers in the stream's
// default form, anything else through its operator<<.
template <class T>
void appendPart(std::string& line, const T& part) {
    if constexpr (std::is_same_v<T, bool>) {
        line += part ? '1' : '0';
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                         std::is_same_v<T, unsigned char>) {
        line += static_cast<char>(part);
    } else if constexpr (std::is_integral_v<T>) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, part).ptr;
        line.append(digits, end);
    } else if constexpr (std::is_floating_point_v<T>) {
        appendFloat(line, std::conditional_t<std::is_same_v<T, long double>, long double, double>(part));
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
        if (part) line += std::string_view(part); // a stream prints nothing for a null text
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        line += std::string_view(part);
    } else {
        std::ostringstream out;
        out << part;
        line += out.str();
    }
}

} // namespace detail

template <class... Parts>
std::string concat(const Parts&... parts) {
    std::string line;
    (detail::appendPart(line, parts), ...);
    return line;
}

template <class... Parts>
void tracef(const Parts&... parts) {
    detail::LineBuffer line;
    (detail::appendPart(line.text(), parts), ...);
    trace(line.text());
}
template <class... Parts>
void errorf(const Parts&... parts) {
    detail::LineBuffer line;
    (detail::appendPart(line.text(), parts), ...);
    error(line.text());
}

} // namespace engine::log
