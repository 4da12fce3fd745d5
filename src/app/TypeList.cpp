// Every component type the scene files may name: the engine's, then the game's, one line each.
#include "app/Runtime.h"
#include "app/demo/DemoBehaviours.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/physics2d/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "platform/Fields.h"

namespace pd::app {

namespace {
void RegisterEngineTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  engine::RegisterUiTypes();
}

void RegisterGameTypes() {}
}  // namespace

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterDemoTypes();
  RegisterGameTypes();
}

}  // namespace pd::app
