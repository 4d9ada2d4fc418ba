// Level, ad and error reports, and the JSON-lines sink that records them on desktop.

#include "game/ads/analytics.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = c < 0x80           ? 0
                            : (c >> 5) == 0x6  ? 1
                            : (c >> 4) == 0xE  ? 2
                            : (c >> 3) == 0x1E ? 3
                                               : 9;
        if (extra == 9 || text.size() - i <= extra) return false;
        std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8 either.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

// A JSON string as the JSON library writes it (UTF-8 kept, control characters escaped).
void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Whether the JSON library writes `value` without an exponent: from 1e-4 up to 1e15 (and 0).
bool writtenFixed(double value) {
    double size = std::fabs(value);
    return size == 0 || (size >= 1e-4 && size < 1e15);
}

// A number as the JSON library writes one in that range: the shortest digits that read back the same,
// and ".0" on a whole number.
void appendFixed(std::string& out, double value) {
#ifdef __EMSCRIPTEN__
    // The web build's libc++ (Emscripten 3.1.6) has no floating-point to_chars: the JSON library itself
    // writes the number (its shortest round-trip digits, fixed in this range, ".0" on a whole number).
    out += nlohmann::json(value).dump();
#else
    char digits[40];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    std::string_view written(digits, error == std::errc() ? std::size_t(end - digits) : 0);
    out += written;
    if (written.find('.') == std::string_view::npos) out += ".0";
#endif
}

} // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(engine::FileSystem& fs, const std::string& dataFolder,
                                               std::uint64_t limitBytes, int keep)
    : m_fs(fs), m_limit(limitBytes), m_keep(keep),
      m_path(dataFolder.empty() ? std::string(kFileName) : dataFolder + "/" + kFileName) {
    m_line.reserve(1024);
    // The earlier sessions' lines may go aside now; this session's are all to come.
    if (m_fs.fileSize(m_path).value_or(0) >= m_limit) rotateWhenFull();
    m_movesThisSession = 0;
    if (!m_out) open();
}

bool JsonLinesAnalyticsSink::open() {
    if (engine::IoStatus opened = m_fs.openForAppend(m_path, m_out); !opened) {
        m_out.reset();
        if (!m_reported) engine::log::errorf("analytics: ", opened.reason(), "; events are not recorded");
        m_reported = true;
        return false;
    }
    m_size = m_fs.fileSize(m_path).value_or(0);
    return true;
}

void JsonLinesAnalyticsSink::rotateWhenFull() {
    if (m_size < m_limit && m_out) return;
    if (m_movesThisSession >= m_keep) return; // every older file now holds lines of this session
    if (m_out) m_out->close();
    m_out.reset();
    if (engine::IoStatus moved = engine::rotateFiles(m_fs, m_path, m_keep); !moved)
        engine::log::errorf("analytics: ", m_path, " cannot be moved aside (", moved.reason(),
                            "); it grows on");
    else
        ++m_movesThisSession;
    open();
}

std::string JsonLinesAnalyticsSink::ToJsonLine(const AnalyticsEvent& e) {
    engine::OrderedJson j;
    j["kind"] = e.kind;
    j["status"] = e.status;
    j["labels"] = e.labels;
    j["score"] = e.score ? engine::OrderedJson(*e.score) : engine::OrderedJson(nullptr);
    j["time"] = e.time;
    // Labels come from the game and the ad network; text that is no UTF-8 is replaced, never thrown on.
    return j.dump(-1, ' ', false, engine::OrderedJson::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::AppendJsonLine(const AnalyticsEvent& e, std::string& out) {
    bool utf8 = validUtf8(e.kind) && validUtf8(e.status);
    for (const std::string& label : e.labels)
        utf8 = utf8 && validUtf8(label);
    if (!utf8 || !writtenFixed(e.time)) { // the library's own way, at the cost of a tree
        out += ToJsonLine(e);
        out += '\n';
        return;
    }
    out += "{\"kind\":";
    appendString(out, e.kind);
    out += ",\"status\":";
    appendString(out, e.status);
    out += ",\"labels\":[";
    for (std::size_t i = 0; i < e.labels.size(); ++i) {
        if (i) out += ',';
        appendString(out, e.labels[i]);
    }
    out += "],\"score\":";
    if (e.score) {
        char digits[16];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, *e.score);
        out.append(digits, error == std::errc() ? std::size_t(end - digits) : 0);
    } else {
        out += "null";
    }
    out += ",\"time\":";
    appendFixed(out, e.time);
    out += "}\n";
}

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    if (!m_out) return;
    if (m_size >= m_limit) rotateWhenFull();
    if (!m_out) return;
    m_line.clear();
    AppendJsonLine(event, m_line);
    m_size += m_line.size();
    // One write per line: O_APPEND keeps lines whole against other writers, and a crash cuts at most the
    // last.
    if (engine::IoStatus written = engine::writeAll(*m_out, m_line, m_path); !written) {
        m_out.reset();
        if (!m_reported)
            engine::log::errorf("analytics: ", written.reason(), "; events are no longer recorded");
        m_reported = true;
    }
}

const char* GaHelper::Name(AdState state) {
    switch (state) {
    case AdState::None:
        return "None";
    case AdState::AdOk:
        return "AdOk";
    case AdState::AdNo:
        return "AdNo";
    }
    return "None";
}

const char* GaHelper::Name(AdType type) {
    static const char* names[] = {"Undefined",    "Video",     "RewardedVideo", "Playable",
                                  "Interstitial", "OfferWall", "Banner"};
    auto i = static_cast<std::size_t>(type);
    return i < std::size(names) ? names[i] : "Undefined";
}

const char* GaHelper::Name(AdAction action) {
    static const char* names[] = {"Undefined",      "Clicked", "Show",  "FailedShow",
                                  "RewardReceived", "Request", "Loaded"};
    auto i = static_cast<std::size_t>(action);
    return i < std::size(names) ? names[i] : "Undefined";
}

const char* GaHelper::Name(ErrorSeverity severity) {
    static const char* names[] = {"Undefined", "Debug", "Info", "Warning", "Error", "Critical"};
    auto i = static_cast<std::size_t>(severity);
    return i < std::size(names) ? names[i] : "Undefined";
}

void GaHelper::awake() {
    MonoSingleton::awake();
    if (IsRegistered()) init();
}

void GaHelper::init() {
    engine::log::trace("GaHelper init: analytics started");
    // Every event has at most three labels; their room is made here, so that a level's start allocates
    // nothing.
    m_event.labels.reserve(4);
    m_initialised = true;
}

void GaHelper::send(std::string_view kind, std::string_view status,
                    std::initializer_list<std::string_view> labels, std::optional<int> score) {
    AnalyticsSink* sink = m_sink ? m_sink : scene().service<AnalyticsSink>();
    if (!sink) return;
    AnalyticsEvent& e = m_event;
    e.kind.assign(kind);
    e.status.assign(status);
    e.labels.resize(labels.size());
    std::size_t i = 0;
    for (std::string_view label : labels)
        e.labels[i++].assign(label);
    e.score = score;
    e.time = scene().time().realtimeSinceStartup();
    sink->Send(e);
}

void GaHelper::LogLevelStart(int level) {
    send("progression", "start", {"1", "2"}, level);
}

void GaHelper::LogLevelFinish(int level, AdState adState) {
    send("progression", "complete", {"1", Name(adState), std::to_string(level)}, 1);
}

void GaHelper::LogLevelFail(int level) {
    send("progression", "fail", {"1", "2", std::to_string(level)}, std::nullopt);
}

void GaHelper::LogAd(const std::string& sdkName, const std::string& adPlacement, AdType adType,
                     AdAction actionType) {
    engine::log::tracef(sdkName, "  ", adPlacement, " ", Name(adType), "  ", Name(actionType));
    send("ad", Name(actionType), {Name(adType), sdkName, adPlacement}, std::nullopt);
}

void GaHelper::LogGAError(const std::string& value, ErrorSeverity severity) {
    engine::log::tracef(value, " ", Name(severity));
    send("error", Name(severity), {value}, std::nullopt);
}

} // namespace game
