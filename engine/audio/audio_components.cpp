/*
 * Binds the template field names of an AudioSource to its setters, so a value given by name takes
 * the same path as a call from code, including the volume clamp.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/io/component_registry.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.define<AudioSource>("AudioSource")
        .property<std::string>("clip",
                               [](AudioSource& s, const std::string& path) {
                                   // The field holds a path, so the clip comes from the audio
                                   // service of the source's own scene; without one, the source's
                                   // clip stays as it was.
                                   if (AudioSystem* audio = s.scene().service<AudioSystem>())
                                       s.setClip(audio->clip(path));
                                   else
                                       log::errorf("no audio system to load the clip of ", s.object().path());
                               })
        .property("loop", &AudioSource::setLoop)
        .property("volume", &AudioSource::setVolume)
        .property("mute", &AudioSource::setMute)
        .property("playOnAwake", &AudioSource::setPlayOnAwake);
}

} // namespace engine
