#pragma once
// The game's background music.
#include <vector>

#include "engine/audio/Synth.h"

namespace pd::engine::synth {

/// Song0, Song1 and Song2: calm, loopable stereo songs of 60–75 s in different keys and tempos.
std::vector<ClipData> BuildSongs();

}  // namespace pd::engine::synth
