#pragma once
// The protocol hooks of a headless run: where input, the UI event system, offscreen pictures
// and extra object descriptions plug into the automation protocol.
#include "app/protocol/ProtocolHooks.h"

namespace pd::app {

class Runtime;

/// The hooks for runtime's engine parts; a part that is not built yet leaves its hook empty.
ProtocolHooks MakeHeadlessHooks(Runtime& runtime);

}  // namespace pd::app
