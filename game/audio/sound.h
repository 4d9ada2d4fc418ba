#pragma once
// A small sound player of its own, apart from the sound groups: one looping music source and one source
// for one-shots, muted together; its volume is the listener's (every sound of the game). It plays only
// what is asked of it directly, by full resource path ("Sound/win").

#include "game/audio/sound_clip_loader.h"
#include "game/core/mono_singleton.h"

#include <string_view>

namespace engine {
class AudioSource;
}

namespace game {

class Sound : public MonoSingleton<Sound> {
public:
    // The singleton creation step, then the two sources on its own object.
    void awake() override;

    bool mute() const { return _mute; }
    void mute(bool value);
    // The listener volume, 0..1 (1 without an audio system).
    float volume() const;
    void volume(float value);

    // Once on the one-shot source at `volume`, over whatever it plays.
    void PlaySound(std::string_view resourcesPath, float volume);
    // The clip becomes the music and starts from its beginning.
    void SetBGM(std::string_view bgmResourcesPath);

    // The music's source, for tools and tests.
    const engine::AudioSource* Music() const { return _bgmSource; }

private:
    engine::AudioSource* _bgmSource = nullptr;
    engine::AudioSource* _soundSource = nullptr;
    bool _mute = false;
    SoundClipLoader m_clips{"Sound"};
};

} // namespace game
