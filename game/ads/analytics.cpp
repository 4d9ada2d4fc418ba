// Level, ad and error reports, and the JSON-lines sink that records them on desktop.

#include "game/ads/analytics.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/json.h"

namespace game {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(engine::FileSystem& fs, const std::string& dataFolder,
                                               std::uint64_t limitBytes, int keep)
    : m_fs(fs), m_limit(limitBytes), m_keep(keep),
      m_path(dataFolder.empty() ? std::string(kFileName) : dataFolder + "/" + kFileName) {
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

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    if (!m_out) return;
    if (m_size >= m_limit) rotateWhenFull();
    if (!m_out) return;
    // One write per line: O_APPEND keeps lines whole against other writers, and a crash cuts at most the
    // last.
    std::string line = ToJsonLine(event) + '\n';
    m_size += line.size();
    if (engine::IoStatus written = engine::writeAll(*m_out, line, m_path); !written) {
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
    m_initialised = true;
}

void GaHelper::send(std::string kind, std::string status, std::vector<std::string> labels,
                    std::optional<int> score) {
    AnalyticsSink* sink = m_sink ? m_sink : scene().service<AnalyticsSink>();
    if (!sink) return;
    AnalyticsEvent e{std::move(kind), std::move(status), std::move(labels), score,
                     scene().time().realtimeSinceStartup()};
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
