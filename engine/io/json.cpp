// Exception-free JSON parsing and writing with a nesting cap and UTF-8 checks.

#include "engine/io/json.h"

#include "engine/core/log.h"
#include "engine/core/stop_request.h"
#include "engine/io/json_reading.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

using namespace json_reading;

struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

TextPlace placeOf(std::string_view text, std::size_t offset) {
    TextPlace place;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

// Length of the UTF-8 sequence starting at `i`, or 0 when it is ill-formed (overlong forms,
// surrogates and code points above U+10FFFF included).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

// Whether the eight bytes at `at` are all ASCII: most of a text is, and a word at a time is what keeps
// the checks before a parse small beside the parse.
bool eightAscii(std::string_view s, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + at, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

// Offset of the first ill-formed UTF-8 byte, or npos.
std::size_t firstInvalidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (i + 8 <= s.size() && eightAscii(s, i)) {
            i += 8;
            continue;
        }
        std::size_t n = utf8SequenceLength(s, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

// The bytes the depth scan must look at; everything else is skipped by one table lookup.
constexpr std::array<bool, 256> kDepthBytes = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'"', '\\', '[', ']', '{', '}'})
        table[c] = true;
    return table;
}();

// Offset of the bracket that goes deeper than `maxDepth`, or npos. Brackets inside strings do not count.
std::size_t firstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!kDepthBytes[static_cast<unsigned char>(c)]) continue;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string withoutExceptionPrefix(const char* what) {
    std::string message = what;
    if (!message.empty() && message.front() == '[') {
        std::size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

// Builds the value from the parser's events (nlohmann's SAX interface), with what the engine adds:
// a key twice in one object is noted (the last one counts), a stop request ends the reading, and a
// streamed array hands its elements out one by one. nlohmann's own callback parser rescans the parent
// array after every element it keeps, which made arrays of many small objects quadratic; this builder
// places each value once.
template <class J>
class JsonBuilder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;
    using Element = std::function<bool(const Json&, std::size_t)>;

    // With `element`, the text's top-level array is not kept: each element goes to it instead.
    explicit JsonBuilder(const Element* element = nullptr) : m_element(element) {}

    bool null() { return place(J(nullptr)); }
    bool boolean(bool b) { return place(J(b)); }
    bool number_integer(number_integer_t v) { return place(J(v)); }
    bool number_unsigned(number_unsigned_t v) { return place(J(v)); }
    bool number_float(number_float_t v, const string_t&) { return place(J(v)); }
    bool string(string_t& v) { return place(J(std::move(v))); }
    bool binary(binary_t& v) { return place(J(std::move(v))); }
    bool start_object(std::size_t) { return open(J::value_t::object); }
    bool start_array(std::size_t) { return open(J::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& name) {
        Frame& frame = m_frames.back();
        auto& members = frame.value->template get_ref<typename J::object_t&>();
        if constexpr (std::is_same_v<J, OrderedJson>) {
            // An ordered object is a vector searched from the front: an index keeps long ones linear.
            auto [at, added] = frame.keyIndex.try_emplace(name, members.size());
            if (added) {
                using Members = typename J::object_t::Container;
                static_cast<Members&>(members).emplace_back(std::move(name), nullptr);
                m_slot = &members.back().second;
            } else {
                noteDuplicate(name);
                m_slot = &(members.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
            }
        } else {
            auto [at, added] = members.emplace(std::move(name), nullptr);
            if (!added) noteDuplicate(at->first);
            m_slot = &at->second;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = withoutExceptionPrefix(e.what());
        return false;
    }

    J& root() { return m_root; }
    const std::optional<std::string>& duplicate() const { return m_duplicate; }
    const std::string& error() const { return m_error; }
    bool stopped() const { return m_stopped; }
    bool refusedByElement() const { return m_refused; }

private:
    struct Frame {
        J* value;
        std::unordered_map<std::string, std::size_t> keyIndex; // ordered objects only
    };

    bool keepGoing() {
        if (m_stopWatch.keepGoing()) return true;
        m_stopped = true;
        return false;
    }

    void noteDuplicate(const std::string& name) {
        if (!m_duplicate) m_duplicate = name;
    }

    bool streaming() const { return m_element && m_frames.size() == 1 && m_frames.front().value == &m_root; }

    // Puts a finished scalar, or an empty container about to be filled, where it belongs.
    J* put(J&& value) {
        if (m_frames.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        if (streaming()) {
            m_current = std::move(value);
            return &m_current;
        }
        J& parent = *m_frames.back().value;
        if (parent.is_array()) {
            auto& items = parent.template get_ref<typename J::array_t&>();
            items.emplace_back(std::move(value));
            return &items.back();
        }
        *m_slot = std::move(value);
        return m_slot;
    }

    bool place(J&& value) {
        if (!keepGoing()) return false;
        bool element = streaming();
        put(std::move(value));
        return element ? handOut() : true;
    }

    bool open(typename J::value_t type) {
        if (!keepGoing()) return false;
        m_frames.push_back({put(J(type)), {}});
        return true;
    }

    bool close() {
        m_frames.pop_back();
        return streaming() ? handOut() : true;
    }

    bool handOut() {
        if constexpr (std::is_same_v<J, Json>) {
            bool more = (*m_element)(m_current, m_handedOut++);
            m_current = nullptr;
            if (!more) m_refused = true;
            return more;
        } else {
            return false; // streaming reads plain JSON only
        }
    }

    const Element* m_element;
    J m_root;
    J m_current;                 // the element being read, when streaming
    J* m_slot = nullptr;         // where the next member's value goes
    std::vector<Frame> m_frames; // the open objects and arrays, outermost first
    std::optional<std::string> m_duplicate;
    std::string m_error;
    StopWatch m_stopWatch;
    std::size_t m_handedOut = 0;
    bool m_stopped = false;
    bool m_refused = false;
};

// Runs the parser over an accepted text; false with an error line when it does not parse or is stopped.
template <class J>
bool build(std::string_view text, std::string_view source, JsonBuilder<J>& builder) {
    bool parsed = false;
    try {
        parsed = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& e) {
        log::errorf(source, ": JSON does not parse: ", withoutExceptionPrefix(e.what()));
        return false;
    }
    if (builder.stopped()) {
        logStopped(source);
        return false;
    }
    if (!parsed) {
        if (!builder.refusedByElement()) log::errorf(source, ": JSON does not parse: ", builder.error());
        return false;
    }
    if (builder.duplicate()) logDuplicate(source, *builder.duplicate());
    return true;
}

#if FROG_HAVE_SIMDJSON
// The same tree as JsonBuilder, from a document simdjson has parsed (several times faster than
// nlohmann's own parser; building the tree is then most of the cost). Numbers take nlohmann's types:
// an integer written without a minus is unsigned.
template <class J>
class TreeFromDocument {
public:
    // False when the program is asked to stop.
    bool fill(simdjson::dom::element from, J& to) {
        if (!m_stopWatch.keepGoing()) return false;
        using Type = simdjson::dom::element_type;
        switch (from.type()) {
        case Type::ARRAY: {
            simdjson::dom::array items = from.get_array().value_unsafe();
            to = J(J::value_t::array);
            auto& out = to.template get_ref<typename J::array_t&>();
            out.reserve(items.size());
            for (simdjson::dom::element item : items)
                if (!fill(item, out.emplace_back())) return false;
            return true;
        }
        case Type::OBJECT:
            to = J(J::value_t::object);
            return fillObject(from.get_object().value_unsafe(), to.template get_ref<typename J::object_t&>());
        case Type::INT64: {
            std::int64_t v = from.get_int64().value_unsafe();
            if (v >= 0)
                to = static_cast<typename J::number_unsigned_t>(v);
            else
                to = static_cast<typename J::number_integer_t>(v);
            return true;
        }
        case Type::UINT64:
            to = static_cast<typename J::number_unsigned_t>(from.get_uint64().value_unsafe());
            return true;
        case Type::DOUBLE:
            to = static_cast<typename J::number_float_t>(from.get_double().value_unsafe());
            return true;
        case Type::STRING:
            to = typename J::string_t(from.get_string().value_unsafe());
            return true;
        case Type::BOOL:
            to = from.get_bool().value_unsafe();
            return true;
        case Type::NULL_VALUE:
            to = nullptr;
            return true;
        }
        return true;
    }

    const std::optional<std::string>& duplicate() const { return m_duplicate; }

private:
    bool fillObject(simdjson::dom::object from, typename J::object_t& members) {
        if constexpr (std::is_same_v<J, OrderedJson>) {
            // An ordered object is a vector searched from the front: the first place of a key twice
            // keeps the last value, as JsonBuilder does; an index keeps long objects linear.
            using Members = typename J::object_t::Container;
            auto& list = static_cast<Members&>(members);
            list.reserve(from.size());
            std::unordered_map<std::string_view, std::size_t> index;
            for (simdjson::dom::key_value_pair member : from) {
                auto [at, added] = index.try_emplace(member.key, list.size());
                J* slot;
                if (added) {
                    slot = &list.emplace_back(typename J::string_t(member.key), nullptr).second;
                } else {
                    noteDuplicate(member.key);
                    slot = &list[at->second].second;
                }
                if (!fill(member.value, *slot)) return false;
            }
        } else {
            for (simdjson::dom::key_value_pair member : from) {
                auto [at, added] = members.emplace(typename J::string_t(member.key), nullptr);
                if (!added) noteDuplicate(member.key);
                if (!fill(member.value, at->second)) return false;
            }
        }
        return true;
    }

    void noteDuplicate(std::string_view name) {
        if (!m_duplicate) m_duplicate = std::string(name);
    }

    std::optional<std::string> m_duplicate;
    StopWatch m_stopWatch;
};

enum class FastRead { Read, Stopped, LeftToNlohmann };

// The text through simdjson when it can be read so; anything simdjson refuses or might read otherwise
// goes to nlohmann's parser, which then gives the value or the error line as it always has.
template <class J>
FastRead readFast(std::string_view text, std::string_view source, const JsonLimits& limits, J& out) {
    std::optional<FastParse> own;
    FastParse& parse = FastParse::forText(text.size(), own);
    std::optional<simdjson::dom::element> document = parse.read(text, limits);
    TreeFromDocument<J> tree;
    bool filled = document && tree.fill(*document, out);
    parse.done();
    if (!document) return FastRead::LeftToNlohmann;
    if (!filled) {
        logStopped(source);
        return FastRead::Stopped;
    }
    if (tree.duplicate()) logDuplicate(source, *tree.duplicate());
    return FastRead::Read;
}
#endif

template <class J>
std::optional<J> parseAs(std::string_view text, std::string_view source, const JsonLimits& limits) {
#if FROG_HAVE_SIMDJSON
    J fast;
    switch (readFast(text, source, limits, fast)) {
    case FastRead::Read:
        return fast;
    case FastRead::Stopped:
        return std::nullopt;
    case FastRead::LeftToNlohmann:
        break;
    }
#endif
    if (!acceptable(text, source, limits)) return std::nullopt;
    JsonBuilder<J> builder;
    if (!build(text, source, builder)) return std::nullopt;
    return std::move(builder.root());
}

template <class J>
bool allNumbersFinite(const J& value) {
    if (value.is_number_float()) return std::isfinite(value.template get<double>());
    if (value.is_structured())
        for (const auto& item : value)
            if (!allNumbersFinite(item)) return false;
    return true;
}

template <class J>
std::optional<std::string> writeAs(const J& value, std::string_view source, JsonStyle style) {
    if (!allNumbersFinite(value)) {
        log::errorf(source, ": cannot write JSON: a number is NaN or infinite");
        return std::nullopt;
    }
    try {
        return value.dump(style == JsonStyle::Pretty ? 2 : -1);
    } catch (const std::exception& e) {
        log::errorf(source, ": cannot write JSON: ", withoutExceptionPrefix(e.what()));
        return std::nullopt;
    }
}

} // namespace

namespace json_reading {

bool acceptable(std::string_view text, std::string_view source, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        log::errorf(source, ": ", describeByteCount(text.size()), ", more than the ",
                    describeByteCount(limits.maxBytes), " such a file may hold; not read");
        return false;
    }
    if (std::size_t bad = firstInvalidUtf8(text); bad != std::string_view::npos) {
        TextPlace at = placeOf(text, bad);
        log::errorf(source, ": invalid UTF-8 at line ", at.line, ", column ", at.column);
        return false;
    }
    if (std::size_t deep = firstTooDeep(text, limits.maxDepth); deep != std::string_view::npos) {
        TextPlace at = placeOf(text, deep);
        log::errorf(source, ": JSON nested deeper than ", limits.maxDepth, " levels at line ", at.line,
                    ", column ", at.column);
        return false;
    }
    return true;
}

void logStopped(std::string_view source) {
    log::errorf(source, ": reading stopped: the program is asked to stop");
}

// The text is still usable: the last value counts, as most JSON readers do, so a hand-edited record keeps
// the player's progress; the error line says what was ignored.
void logDuplicate(std::string_view source, std::string_view key) {
    log::errorf(source, ": JSON has the key \"", key, "\" twice in one object; the last one counts");
}

bool StopWatch::keepGoing() {
    return (++m_values & 0xFFF) != 0 || !stopRequested();
}

#if FROG_HAVE_SIMDJSON
namespace {

// Whether the text holds an integer minus zero ("-0" not followed by a fraction or exponent): nlohmann
// reads it as a signed integer and simdjson as one indistinguishable from "0". A "-0" inside a string
// only costs the faster path.
bool holdsIntegerMinusZero(std::string_view text) {
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        char next = at + 2 < text.size() ? text[at + 2] : ' ';
        if (next != '.' && next != 'e' && next != 'E') return true;
    }
    return false;
}

} // namespace

std::optional<simdjson::dom::element> FastParse::read(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes || limits.maxDepth < 1 || holdsIntegerMinusZero(text))
        return std::nullopt;
    auto depth = static_cast<std::size_t>(limits.maxDepth);
    if ((m_parser.capacity() < text.size() || m_parser.max_depth() != depth) &&
        m_parser.allocate(text.size(), depth) != simdjson::SUCCESS)
        return std::nullopt;
    m_text = simdjson::padded_string(text.data(), text.size());
    simdjson::dom::element root;
    if (m_parser.parse(m_text).get(root) != simdjson::SUCCESS) return std::nullopt;
    return root;
}

FastParse& FastParse::forText(std::size_t bytes, std::optional<FastParse>& own) {
    static thread_local FastParse kept;
    if (bytes > kKeptBytes || kept.m_inUse) return own.emplace();
    kept.m_inUse = true;
    return kept;
}
#endif

} // namespace json_reading

std::optional<Json> parseJson(std::string_view text, std::string_view source, JsonLimits limits) {
    return parseAs<Json>(text, source, limits);
}

std::optional<OrderedJson> parseOrderedJson(std::string_view text, std::string_view source,
                                            JsonLimits limits) {
    return parseAs<OrderedJson>(text, source, limits);
}

bool forEachJsonArrayElement(std::string_view text, std::string_view source,
                             const std::function<bool(const Json&, std::size_t)>& element,
                             JsonLimits limits) {
    if (!acceptable(text, source, limits)) return false;
    // Whether the top level is an array shows at its first character.
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '[') {
        log::errorf(source, ": not a JSON array");
        return false;
    }
    JsonBuilder<Json> builder(&element);
    return build(text, source, builder);
}

std::string describeByteCount(std::size_t bytes) {
    if (bytes < 1000 * 1000) return std::to_string(bytes) + " bytes";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

std::optional<std::string> writeJson(const Json& value, std::string_view source, JsonStyle style) {
    return writeAs(value, source, style);
}

std::optional<std::string> writeJson(const OrderedJson& value, std::string_view source, JsonStyle style) {
    return writeAs(value, source, style);
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                const char escaped[] = {'\\', 'u', '0', '0', kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
                out.append(escaped, sizeof escaped);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void appendJsonInt(std::string& out, long long value) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

bool isValidUtf8(std::string_view text) {
    return firstInvalidUtf8(text) == std::string_view::npos;
}

std::string describeJson(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) {
        std::size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // keep whole UTF-8 sequences
        text = text.substr(0, cut) + "...";
    }
    return std::string(value.type_name()) + " " + text;
}

} // namespace engine
