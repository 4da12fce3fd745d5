#pragma once
// A song played while it is written: a thread of its own writes the frames ahead of the play
// position into a ring, and the mixer's music hook takes them from there as the card asks.
// Only a stretch of the song is ever held. The samples must be in the device's format.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/Synth.h"

namespace pd::sdl {

class MusicStream {
 public:
  /// Opens the reader (which may take a moment: a song's first pass) and starts writing from
  /// it, both on the stream's own thread; stereo frames. It plays `frames` frames once, or
  /// round and round when `loop`.
  MusicStream(std::function<engine::ClipData::StreamReader()> open, int volume, std::size_t frames, bool loop);
  /// Tells the writing thread to stop and returns at once: the thread finishes the stretch it
  /// is writing, frees the ring and the reader, and ends. Take the stream off the mixer's hook first.
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  /// Waits for the writing threads of the streams already destroyed to end (at the sound
  /// card's close, so that none runs past it).
  static void FinishStopped();

  /// 0 … MIX_MAX_VOLUME, from any thread.
  void SetVolume(int volume) { ring_->volume = volume; }
  /// True once a stream played once has been mixed to its end.
  bool Finished() const { return !ring_->loop && ring_->played >= ring_->frames; }
  /// The mixer's music hook: adds the next frames to `stream` (`bytes` long); silence where
  /// they are not yet written.
  static void Hook(void* self, std::uint8_t* stream, int bytes);

 private:
  // What the writing thread and the mixer share; the thread keeps it until it ends.
  struct Ring {
    std::size_t frames;
    bool loop;
    std::vector<int16_t> samples;         // stereo frames, a power of two of them (made by the writer)
    std::atomic<std::size_t> written{0};  // frames ever written (the writer's)
    std::atomic<std::size_t> played{0};   // frames ever taken (the mixer's)
    std::atomic<int> volume;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable wake;
  };

  static void Write(Ring& ring, const std::function<engine::ClipData::StreamReader()>& open);
  void Mix(std::uint8_t* stream, int bytes);

  std::shared_ptr<Ring> ring_;
  std::shared_ptr<std::atomic<bool>> done_;  // raised by the writer as its last act
  std::thread writer_;
};

}  // namespace pd::sdl
