/*
 * Passes the type descriptor of each render component to the type registry, which has to happen
 * before a scene file naming one is read.
 */
#include "engine/render/components/RenderTypes.h"

#include "platform/Camera.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/WorldText.h"

namespace pd::engine {

void RegisterRenderTypes() {
  RegisterType(TypeOf<Camera>());
  RegisterType(TypeOf<SpriteRenderer>());
  RegisterType(TypeOf<TrailRenderer>());
  RegisterType(TypeOf<ParticleEffect>());
  RegisterType(TypeOf<WorldText>());
}

}  // namespace pd::engine
