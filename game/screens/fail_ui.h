#pragma once
// The fail screen, inside the main HUD: a skip button that asks for a rewarded video and enters the next
// level when it was watched (the same level otherwise), and a retry button shown two seconds after Show.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/motion/tweens.h"

namespace engine {
class Button;
}

namespace game {

class FailUI : public engine::Component {
public:
    static constexpr float RetryDelay = 2;

    static constexpr const char* kFailSound = "fail";

    // The buttons found and the sound loaded now (the HUD calls it when it is created), so that the frame
    // a lost result arrives in builds nothing.
    void Prepare();
    void Show();
    void Hide();
    void onEnable() override;

private:
    void findButtons();
    void onRetry();
    void onLook();

    engine::Handle<engine::Button> m_RetryBtn;
    engine::Handle<engine::Button> m_LookBtn;
    engine::Sequence m_mySequence;
    bool m_listening = false;
};

} // namespace game
