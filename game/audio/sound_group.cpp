// Sound groups with pooled audio sources, and the records of started sounds.

#include "game/audio/sound_group.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace game {

// A SoundInfo ties one started sound to an audio source, and a SoundGroup lends out those sources
// and takes them back. PlaySound gives a record a free or new source, starts it and keeps the
// record in the group's list. OnUpdate has to run regularly: it advances fades, and it is where
// finished sounds leave the list, their source becoming free and their record returning to the
// ReferencePool. Mute and volume are kept by the group, so later sounds start with them too.
void SoundInfo::SetAudioSource(engine::AudioSource* source, float volume, bool mute) {
    AudioSource = source;
    m_volume = volume;
    if (!source) return;
    source->setClip(AudioClip);
    source->setLoop(IsLoop);
    source->setVolume(volume);
    source->setMute(mute);
}

bool SoundInfo::IsPlaying() const {
    return AudioSource && AudioSource->isPlaying();
}

void SoundInfo::Play() {
    if (!AudioSource) return;
    // SetAudioSource has already set the full volume, so a fading sound is silenced before it
    // starts.
    if (FadeVolumeDuration > 0.0f) AudioSource->setVolume(0.0f);
    AudioSource->play();
}

void SoundInfo::Stop() {
    if (AudioSource) AudioSource->stop();
}

void SoundInfo::SetMute(bool mute) {
    if (AudioSource) AudioSource->setMute(mute);
}

void SoundInfo::SetVolume(float volume) {
    if (AudioSource) AudioSource->setVolume(volume);
}

void SoundInfo::Update(float deltaTime) {
    // Without a fade the duration is 0 and this returns at once, which also keeps the division
    // below from dividing by zero.
    if (m_time >= FadeVolumeDuration) return;
    m_time += deltaTime;
    // With a volume of 0.8 and a fade of 2 seconds, 0.5 seconds in gives 0.8 * 0.5 / 2 = 0.2. The
    // min makes the last step land exactly on the full volume.
    SetVolume(m_volume * std::min(m_time, FadeVolumeDuration) / FadeVolumeDuration);
}

void SoundInfo::Clear() {
    m_time = 0.0f;
    if (AudioSource) AudioSource->setClip(nullptr);
    AudioClip = nullptr;
    AudioSource = nullptr;
}

SoundGroup::SoundGroup(std::string groupName, engine::Object& root, bool isMute, float volume)
    : m_groupName(std::move(groupName)), m_root(&root), m_isMute(isMute), m_volume(volume) {}

SoundGroup::~SoundGroup() {
    // The sources may be gone with the scene already: records go back without touching them.
    for (SoundInfo* info : m_soundInfos) {
        // With the pointer null, Clear skips its call on the source.
        info->AudioSource = nullptr;
        ReferencePool::Release(*info);
    }
}

void SoundGroup::PlaySound(SoundInfo& soundInfo) {
    engine::AudioSource* source = nullptr;
    if (!m_freeAudioSource.empty()) {
        source = m_freeAudioSource.front();
        m_freeAudioSource.erase(m_freeAudioSource.begin());
    } else {
        source = CreateAudioSource();
    }
    soundInfo.SetAudioSource(source, m_volume, m_isMute);
    soundInfo.Play();
    m_soundInfos.push_back(&soundInfo);
}

void SoundGroup::SetMute(bool mute) {
    m_isMute = mute;
    for (SoundInfo* info : m_soundInfos)
        info->SetMute(mute);
}

void SoundGroup::StopSoundGroup() {
    for (SoundInfo* info : m_soundInfos)
        info->Stop();
}

void SoundGroup::StopSound(std::string_view soundName) {
    for (SoundInfo* info : m_soundInfos) {
        if (info->AudioClip && info->AudioClip->name() == soundName && info->IsPlaying()) {
            // Just the first playing match stops; its record stays listed until the next OnUpdate
            // reclaims it.
            info->Stop();
            return;
        }
    }
}

void SoundGroup::SetVolume(float volume) {
    m_volume = volume;
    for (SoundInfo* info : m_soundInfos)
        if (info->IsPlaying()) info->SetVolume(volume);
}

void SoundGroup::OnUpdate(float deltaTime) {
    for (auto it = m_soundInfos.begin(); it != m_soundInfos.end();) {
        SoundInfo* info = *it;
        info->Update(deltaTime);
        if (info->IsPlaying()) {
            ++it;
            continue;
        }
        it = m_soundInfos.erase(it);
        // The source is saved before the record is released, because Clear drops the record's
        // pointer to it.
        if (info->AudioSource) m_freeAudioSource.push_back(info->AudioSource);
        ReferencePool::Release(*info);
    }
}

void SoundGroup::ReserveSources(std::size_t count) {
    // Sources in use do not count: with 3 free and a count of 8, five more are made however many
    // are playing.
    while (m_freeAudioSource.size() < count)
        m_freeAudioSource.push_back(CreateAudioSource());
    ReferencePool::Reserve<SoundInfo>(count);
}

engine::AudioSource* SoundGroup::CreateAudioSource() {
    engine::Object& holder = m_root->scene().createObject("AudioSource", m_root);
    auto& source = holder.addComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    // Every source may be playing, or idle, at once: room for them all, so that a start or a reclaim
    // never allocates.
    m_freeAudioSource.reserve(m_root->childCount());
    m_soundInfos.reserve(m_root->childCount());
    return &source;
}

} // namespace game
