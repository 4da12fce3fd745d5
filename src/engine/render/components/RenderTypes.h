#pragma once
// Registers the render components by name, so scene files can use them.

namespace pd::engine {

/// Registers Camera, SpriteRenderer, TrailRenderer, ParticleEffect and WorldText.
void RegisterRenderTypes();

}  // namespace pd::engine
