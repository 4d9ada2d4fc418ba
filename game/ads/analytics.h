#pragma once
// Analytics reporting: level start, finish (with how the result screen was reached) and fail, plus the
// ad and error events of the ad-network integration. Events go to an AnalyticsSink; the desktop sink
// appends each one as a JSON line to analytics.jsonl in the data folder.

#include "engine/io/file_system.h"
#include "game/core/mono_singleton.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AnalyticsEvent {
    std::string kind;   // "progression", "ad" or "error"
    std::string status; // progression: "start", "complete", "fail"; ad: the action; error: the severity
    std::vector<std::string> labels;
    std::optional<int> score;
    double time = 0; // real seconds since launch
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

// {"kind":..,"status":..,"labels":[..],"score":n or null,"time":s} per line, written at once (appended
// through `fs`, which must outlive the sink).
// Bounded like the log: once the file holds `limitBytes`, it moves aside as "analytics.1.jsonl" (that one
// to ".2", and so on up to `keep` older files, the oldest dropped) and a new one begins. A file holding
// lines of this session is never dropped: after `keep` moves in one session the file just grows, so no
// line of the current session is lost.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::uint64_t kLimitBytes = 1 << 20;
    static constexpr int kKeep = 2;
    JsonLinesAnalyticsSink(engine::FileSystem& fs, const std::string& dataFolder,
                           std::uint64_t limitBytes = kLimitBytes, int keep = kKeep);
    void Send(const AnalyticsEvent& event) override;
    static std::string ToJsonLine(const AnalyticsEvent& event);
    // The same line, newline included, written into `out` (its capacity kept: a warm line allocates
    // nothing).
    static void AppendJsonLine(const AnalyticsEvent& event, std::string& out);

private:
    bool open();
    void rotateWhenFull();

    engine::FileSystem& m_fs;
    std::uint64_t m_limit;
    int m_keep;
    std::uint64_t m_size = 0; // of the file being written
    int m_movesThisSession = 0;
    std::string m_path;
    std::string m_line; // the line being written
    std::unique_ptr<engine::WritableFile> m_out;
    bool m_reported = false; // one error line for a file that cannot be written, not one per event
};

class GaHelper : public MonoSingleton<GaHelper> {
public:
    enum class AdState : int { None = 0, AdOk = 1, AdNo = 2 };
    enum class AdType : int { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
    enum class AdAction : int { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
    enum class ErrorSeverity : int { Undefined, Debug, Info, Warning, Error, Critical };

    static const char* Name(AdState state);
    static const char* Name(AdType type);
    static const char* Name(AdAction action);
    static const char* Name(ErrorSeverity severity);

    // Where events go: this sink, else the scene's AnalyticsSink service; none drops them.
    void SetSink(AnalyticsSink* sink) { m_sink = sink; }

    // Only phones that ask the user about tracking wait for the answer; everywhere else the analytics
    // start at once.
    void awake() override;

    void LogLevelStart(int level);
    void LogLevelFinish(int level, AdState adState);
    void LogLevelFail(int level);
    void LogAd(const std::string& sdkName, const std::string& adPlacement, AdType adType,
               AdAction actionType);
    void LogGAError(const std::string& value, ErrorSeverity severity);

    // The answers to the tracking question; each starts the analytics.
    virtual void TrackingNotDetermined() { init(); }
    virtual void TrackingRestricted() { init(); }
    virtual void TrackingDenied() { init(); }
    virtual void TrackingAuthorized() { init(); }

    void init();
    bool Initialised() const { return m_initialised; }

private:
    // Fills the one event record in place, so a report allocates nothing once its texts fit.
    void send(std::string_view kind, std::string_view status, std::initializer_list<std::string_view> labels,
              std::optional<int> score);

    AnalyticsSink* m_sink = nullptr;
    AnalyticsEvent m_event;
    bool m_initialised = false;
};

} // namespace game
