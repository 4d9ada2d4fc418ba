// The music and one-shot player.

#include "game/audio/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace game {

// One object carries two audio sources, a looping one for music and one for one-shots, and clips
// for both come through the shared loader. The sources are made in awake after the singleton step,
// and an instance that is not registered gets none. Muting and playing therefore check their
// source first and do nothing to a missing one.
void Sound::awake() {
    MonoSingleton::awake();
    if (!IsRegistered()) return;
    _bgmSource = &object().addComponent<engine::AudioSource>();
    _bgmSource->setPlayOnAwake(false);
    _bgmSource->setLoop(true);
    _soundSource = &object().addComponent<engine::AudioSource>();
    _soundSource->setPlayOnAwake(false);
    _soundSource->setLoop(false);
}

void Sound::mute(bool value) {
    _mute = value;
    if (_bgmSource) _bgmSource->setMute(value);
    if (_soundSource) _soundSource->setMute(value);
}

float Sound::volume() const {
    auto* audio = scene().service<engine::AudioSystem>();
    return audio ? audio->listenerVolume() : 1.0f;
}

void Sound::volume(float value) {
    if (auto* audio = scene().service<engine::AudioSystem>()) audio->setListenerVolume(value);
}

void Sound::PlaySound(std::string_view resourcesPath, float volume) {
    if (!_soundSource) return;
    if (engine::AudioClipPtr clip = m_clips.Load(scene(), resourcesPath))
        _soundSource->playOneShot(std::move(clip), volume);
}

void Sound::SetBGM(std::string_view bgmResourcesPath) {
    if (!_bgmSource) return;
    engine::AudioClipPtr clip = m_clips.Load(scene(), bgmResourcesPath);
    // A clip that cannot be loaded leaves the current music playing.
    if (!clip) return;
    _bgmSource->setClip(std::move(clip));
    _bgmSource->play();
}

} // namespace game
