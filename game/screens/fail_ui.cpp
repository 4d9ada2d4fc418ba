// The fail screen: retry after a delay, or skip the level through the reward gate.

#include "game/screens/fail_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "game/ads/ad_play_mgr.h"
#include "game/audio/sound_extension.h"
#include "game/screens/result_screen.h"

namespace game {

void FailUI::Prepare() {
    findButtons();
    SoundExtension::PreloadSound(scene(), kFailSound);
}

void FailUI::findButtons() {
    // The retry button stands for both: while its handle is live, neither button is searched for
    // again.
    if (m_RetryBtn) return;
    m_RetryBtn = FindScreenButton(object(), "RetryBtn", "FailUI");
    m_LookBtn = FindScreenButton(object(), "LookBtn", "FailUI");
}

void FailUI::Show() {
    findButtons();
    if (m_RetryBtn) m_RetryBtn->object().setActive(false);
    // A delay left from an earlier Show would otherwise reveal the button too soon in this one.
    m_mySequence.kill(false);
    if (auto* tweens = scene().service<engine::Tweens>()) {
        // The callback holds a handle of its own, so a button destroyed during the delay is simply
        // skipped.
        engine::Handle<engine::Button> retry = m_RetryBtn;
        m_mySequence = tweens->sequence(&object());
        m_mySequence.appendInterval(RetryDelay).appendCallback([retry] {
            if (retry) retry->object().setActive(true);
        });
    } else {
        engine::log::error("FailUI: no tweens for the retry delay; the retry button shows at once");
        if (m_RetryBtn) m_RetryBtn->object().setActive(true);
    }
    SoundExtension::PlaySound(scene(), kFailSound);
    // Activation comes after findButtons because onEnable adds its listeners only when the retry
    // button is known.
    object().setActive(true);
}

void FailUI::Hide() {
    object().setActive(false);
}

void FailUI::onEnable() {
    // The screen is enabled again on later shows; without the flag each one would add another
    // listener, and one tap would retry several times.
    if (m_listening || !m_RetryBtn) return;
    m_listening = true;
    engine::Handle<FailUI> self(this);
    m_RetryBtn->onClick().addListener([self] {
        if (self) self->onRetry();
    });
    if (m_LookBtn)
        m_LookBtn->onClick().addListener([self] {
            if (self) self->onLook();
        });
}

void FailUI::onRetry() {
    SendEnterGame(scene(), false, "FailUI");
    Hide();
}

void FailUI::onLook() {
    // The answer can arrive after this screen is hidden, so the callback captures the scene and
    // not the screen.
    engine::Scene* s = &scene();
    VideoADPlayMgr::Instance(*s).Open([s](bool watched) { SendEnterGame(*s, watched, "FailUI"); });
    Hide();
}

} // namespace game
