#pragma once
// Registers the audio component types by name (scene files name them).

namespace pd::engine {

/// Registers AudioSource.
void RegisterAudioTypes();

}  // namespace pd::engine
