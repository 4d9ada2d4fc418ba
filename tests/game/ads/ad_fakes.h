#pragma once
// Stand-ins around the ad play managers: a timer counted in game time, an overlay that counts its
// showings, and an ad source that answers at once, later or never.

#include "game/ads/ad_services.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace test {

class GameSecondsTimer : public game::OneShotTimer {
public:
    Id Schedule(float gameSeconds, std::function<void()> callback) override {
        Id id = ++m_next;
        m_timers[id] = {m_now + gameSeconds, std::move(callback)};
        return id;
    }
    void Cancel(Id timer) override { m_timers.erase(timer); }
    // Game time passes (the frame's scaled delta).
    void Advance(double gameSeconds) {
        m_now += gameSeconds;
        for (auto it = m_timers.begin(); it != m_timers.end();) {
            if (it->second.due <= m_now + 1e-9) {
                auto callback = std::move(it->second.callback);
                it = m_timers.erase(it);
                callback();
            } else {
                ++it;
            }
        }
    }
    std::size_t Running() const { return m_timers.size(); }

private:
    struct Entry {
        double due;
        std::function<void()> callback;
    };
    double m_now = 0;
    Id m_next = 0;
    std::map<Id, Entry> m_timers;
};

class CountingOverlay : public game::LoadingOverlay {
public:
    int shows = 0, hides = 0;
    bool visible = false;
    void ShowLoadingUI() override {
        ++shows;
        visible = true;
    }
    void HideLoadingUI() override {
        ++hides;
        visible = false;
    }
};

class ScriptedAdSource : public game::AdSource {
public:
    enum class Mode { AnswerNow, Hold };
    Mode mode = Mode::AnswerNow;
    bool answerNow = true;
    int requests = 0;

    void Request(std::function<void(bool)> answer) override {
        ++requests;
        if (mode == Mode::AnswerNow)
            answer(answerNow);
        else
            m_held = std::move(answer);
    }
    // Answers the held request, as a late ad would.
    void AnswerHeld(bool shown) {
        if (auto held = std::exchange(m_held, nullptr)) held(shown);
    }

private:
    std::function<void(bool)> m_held;
};

} // namespace test
