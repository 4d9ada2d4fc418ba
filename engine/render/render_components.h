#pragma once
// Template fields of the render components (Camera, MeshRenderer, Light, ParticleBurst).

namespace engine {

class ComponentRegistry;

// MeshRenderer takes its look as fields ("mesh", "shader", "color", "emission", "transparent",
// "doubleSided", "sortingOrder"); renderers with the same look share one material, so they batch.
void registerRenderComponents(ComponentRegistry& registry);

} // namespace engine
