// The song writer's own small program, run in a Web Worker beside the page: asked for a song
// by name, it writes the song's samples and sends them back, so that writing one (about a
// third of a second) never holds up the game's frames. Built by web/CMakeLists.txt alone.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "engine/audio/Synth.h"

/// The request: the song's name. The reply: its 16-bit samples (interleaved), or nothing
/// when there is no such song.
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_write_song(char* data, int size) {
  static const pd::engine::ClipLibrary library;
  const pd::engine::ClipData* clip = library.Find(std::string(data, static_cast<std::size_t>(size)));
  const auto pcm = clip ? clip->Pcm() : nullptr;
  if (!pcm || pcm->empty()) {
    emscripten_worker_respond(nullptr, 0);
    return;
  }
  // The bytes are copied into the reply before the samples are let go.
  emscripten_worker_respond(reinterpret_cast<char*>(const_cast<std::int16_t*>(pcm->data())),
                            static_cast<int>(pcm->size() * sizeof(std::int16_t)));
}
