// Every component type the scene files may name: the engine's, then the game's, one line each.
#include "app/Runtime.h"
#include "platform/Fields.h"

namespace pd::app {

void RegisterAllTypes() {
}

}  // namespace pd::app
