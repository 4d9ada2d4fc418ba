#pragma once
// Stand-ins around the ad play managers: an overlay that counts its showings, and an ad source that
// answers at once, later or never.

#include "game/ads/ad_services.h"

#include <functional>
#include <optional>
#include <utility>

namespace test {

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
