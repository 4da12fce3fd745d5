#pragma once
// The game's background music.
#include <vector>

#include "engine/audio/SongWriter.h"
#include "engine/audio/Synth.h"

namespace pd::engine::synth {

/// The plans of Song0, Song1 and Song2: calm songs of 60–75 s in different keys and tempos.
std::vector<SongPlan> SongPlans();
/// The songs of SongPlans(), written: loopable stereo clips.
std::vector<ClipData> BuildSongs();

}  // namespace pd::engine::synth
