// Every component type the scene files may name: the engine's, the demo's, then the game's.
#include "GameTypes.h"
#include "app/Runtime.h"
#include "app/demo/DemoBehaviours.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace pd::app {

namespace {
void RegisterEngineTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
}
}  // namespace

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterDemoTypes();
  pindrelle::RegisterGameTypes();
}

}  // namespace pd::app
