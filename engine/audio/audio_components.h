#pragma once
// The audio components as object templates name them, with their fields:
//   AudioSource  clip (resource path, "Sound/win"), loop, volume, mute, playOnAwake
// Clips are found through the scene's AudioSystem.

namespace engine {

class ComponentRegistry;

void registerAudioComponents(ComponentRegistry& registry);

} // namespace engine
