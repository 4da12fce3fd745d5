// Every component type the scene files may name: the engine's, then the game's, one line each.
#include "app/Runtime.h"
#include "engine/physics2d/PhysicsSystem.h"
#include "platform/Fields.h"

namespace pd::app {

namespace {
void RegisterEngineTypes() { engine::RegisterPhysicsTypes(); }

void RegisterGameTypes() {}
}  // namespace

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterGameTypes();
}

}  // namespace pd::app
