#include "app/protocol/HeadlessHooks.h"

#include "app/Runtime.h"

namespace pd::app {

// NOTE: each engine part fills its hooks here as it lands: the input system (pointerDown,
// pointerMove, pointerUp, keyBack, and worldToScreen through the main camera's viewport), the
// UI event system (click), the offscreen renderer with WritePng (screenshot), and the
// rendering, UI and physics describers of `get object`.
ProtocolHooks MakeHeadlessHooks(Runtime&) { return ProtocolHooks{}; }

}  // namespace pd::app
