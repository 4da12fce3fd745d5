#pragma once
// The run's clips: synthesised once, on first use, and kept until the process ends, so clip
// handles read from scene files stay valid across scene loads and restarts.
#include "engine/audio/Synth.h"

namespace pd::engine {

/// The one clip library of the process (built on the first call, about a quarter second).
const ClipLibrary& RunClipLibrary();

}  // namespace pd::engine
