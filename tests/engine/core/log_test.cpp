// Log lines read exactly as an output stream would have printed their parts.

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Builds log lines from parts of many types and compares them with what an ostringstream prints
// for the same parts. Point has nothing but a stream operator, so it covers types the log can
// print only through one. Two cases have their text written out instead: a null string, and a part
// that logs while it is being printed.
struct Point {
    int x, y;
};
std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

template <class... Parts>
std::string streamed(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// The arguments are expanded twice, so they must give the same value each time and have no side
// effects.
#define EXPECT_AS_STREAMED(...) EXPECT_EQ(engine::log::concat(__VA_ARGS__), streamed(__VA_ARGS__))

TEST(LogLine, PartsReadAsAStreamPrintsThem) {
    const char* text = "text";
    std::string owned = "owned";
    std::string_view view = "view";
    EXPECT_AS_STREAMED("literal ", text, ' ', owned, view);
    // The lowest long long is written as a subtraction because its digits without the sign do not
    // fit the type. The unsigned char must print as the letter u, not as 117.
    EXPECT_AS_STREAMED(0, -17, 4000000000u, -9223372036854775807LL - 1, static_cast<unsigned char>('u'));
    EXPECT_AS_STREAMED(true, false);
    EXPECT_AS_STREAMED(0.1f, 1.0 / 3.0, 1e21, -0.0, 123456789.0, 2.5e-7f, 1e300L);
    EXPECT_AS_STREAMED(Point{3, -4}, " and ", Point{0, 0});
}

TEST(LogLine, NullTextPrintsNothing) {
    const char* none = nullptr;
    // Streaming a null char pointer is undefined, so there is no stream output to compare with
    // here.
    EXPECT_EQ(engine::log::concat("a", none, "b"), "ab");
}

// A part whose printing logs a line of its own must not disturb the line being built.
struct Noisy {};
std::ostream& operator<<(std::ostream& out, const Noisy&) {
    engine::log::tracef("inner ", 1);
    return out << "noisy";
}

TEST(LogLine, LineBuiltWhilePrintingAPartStaysWhole) {
    std::string lines;
    engine::log::setSink(
        [](void* into, bool, std::string_view line) {
            *static_cast<std::string*>(into) += std::string(line) + "|";
        },
        &lines);
    engine::log::setStderrTraces(false);
    engine::log::tracef("outer ", Noisy{}, " done");
    // The sink points at the local string, so it must be taken out before the test returns.
    engine::log::setSink(nullptr, nullptr);
    EXPECT_EQ(lines, "inner 1|outer noisy done|");
}

} // namespace
