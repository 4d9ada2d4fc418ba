#pragma once
// What the JSON readers of engine/io share (json.cpp, json_document.cpp), not for use elsewhere: the
// checks a text passes before any parser sees it, the error lines every reading gives alike, and what
// decides whether simdjson may read a text.

#include "engine/io/json.h"

#include <optional>
#include <string_view>

#if FROG_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace engine::json_reading {

// Size, UTF-8 and nesting depth; false with an error line naming `source`.
bool acceptable(std::string_view text, std::string_view source, const JsonLimits& limits);

void logStopped(std::string_view source);
// A key twice in one object: the text is still read, the last value counting.
void logDuplicate(std::string_view source, std::string_view key);

// A stop request is looked at every few thousand values: cheap, and still within milliseconds.
class StopWatch {
public:
    // False once the program is asked to stop.
    bool keepGoing();

private:
    std::size_t m_values = 0;
};

#if FROG_HAVE_SIMDJSON
// simdjson's parse of a text, which is several times faster than nlohmann's. It validates UTF-8 and caps
// the depth itself (an object at the cap a level early), so a text it reads passes the checks of
// `acceptable`; a text it refuses, or might read otherwise than nlohmann, is for the caller to read the
// usual way, which gives the error lines.
class FastParse {
public:
    // The root, or none for the usual way. Valid until the next read; the buffers are kept for it when
    // they are large enough.
    std::optional<simdjson::dom::element> read(std::string_view text, const JsonLimits& limits);

    // The thread's parser for a text of at most kKeptBytes, whose buffers then serve text after text
    // (a level's templates and clips are read one after another), or `own` for a larger one or while the
    // thread's is in use. Release it with done().
    static FastParse& forText(std::size_t bytes, std::optional<FastParse>& own);
    void done() { m_inUse = false; }

    static constexpr std::size_t kKeptBytes = std::size_t(256) << 10;

private:
    simdjson::dom::parser m_parser;
    simdjson::padded_string m_text;
    bool m_inUse = false;
};
#endif

} // namespace engine::json_reading
