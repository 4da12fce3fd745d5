#pragma once
// Turns the render components into the draw list's plain items, in world units.
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/Camera.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/WorldText.h"

namespace pd::engine {

SpriteShape ToDrawShape(pd::SpriteShape shape);
TextAlign ToDrawAlign(TextAlignment alignment);
BackgroundStyle ToDrawBackground(pd::BackgroundStyle style);

/// The view of a camera: centred on its object's world position.
Camera2D ViewOf(const Camera& camera);
/// Sets the list's camera and backdrop from a camera (nullptr: the defaults).
void ApplyCamera(DrawList& list, const Camera* camera);
/// A sprite at its object's world position and rotation, sized by its object's world scale.
SpriteDraw SpriteDrawOf(const SpriteRenderer& sprite);
/// Appends a world text at its object's world position.
void AddWorldText(DrawList& list, const WorldText& text);
/// Appends a run that views every live particle of an effect where the effect keeps them.
void AddParticles(DrawList& list, const ParticleEffect& effect);

}  // namespace pd::engine
