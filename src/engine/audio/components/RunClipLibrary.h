#pragma once
// The run's clips: made once, on first use (a song's samples only when a device asks for
// them), and kept until the process ends, so clip handles read from scene files stay valid
// across scene loads and restarts.
#include "engine/audio/Synth.h"

namespace pd::engine {

/// The one clip library of the process (built on the first call, a few milliseconds).
const ClipLibrary& RunClipLibrary();

}  // namespace pd::engine
