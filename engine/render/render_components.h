#pragma once
// Template fields of the render components (Camera, MeshRenderer, Light, ParticleBurst) and of the
// camera tools (FogWithDepthTexture, CameraCapture).

namespace engine {

class ComponentRegistry;

// MeshRenderer takes its look as fields ("mesh", "vertexAnimation", "shader", "color", "emission",
// "transparent", "doubleSided", "sortingOrder"); renderers with the same look share one material, so
// they batch. "vertexAnimation" names a baked animation resource ("Animation/Baked/flag_wave"): the
// renderer then draws its mesh with the VertexAnimation shader, "_AnimLen" set to its length.
void registerRenderComponents(ComponentRegistry& registry);

} // namespace engine
