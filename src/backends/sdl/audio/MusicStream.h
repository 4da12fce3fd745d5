#pragma once
// A song played while it is written: a thread of its own writes the frames ahead of the play
// position into a ring, and the mixer's music hook takes them from there as the card asks.
// Only a stretch of the song is ever held. The samples must be in the device's format.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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
  /// Stops the writing thread. Take the stream off the mixer's hook first.
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  /// 0 … MIX_MAX_VOLUME, from any thread.
  void SetVolume(int volume) { volume_ = volume; }
  /// True once a stream played once has been mixed to its end.
  bool Finished() const { return !loop_ && played_ >= frames_; }
  /// The mixer's music hook: adds the next frames to `stream` (`bytes` long); silence where
  /// they are not yet written.
  static void Hook(void* self, std::uint8_t* stream, int bytes);

 private:
  void Write();
  void Mix(std::uint8_t* stream, int bytes);

  std::function<engine::ClipData::StreamReader()> open_;
  std::size_t frames_;
  bool loop_;
  std::vector<int16_t> ring_;            // stereo frames, a power of two of them
  std::atomic<std::size_t> written_{0};  // frames ever written (the writer's)
  std::atomic<std::size_t> played_{0};   // frames ever taken (the mixer's)
  std::atomic<int> volume_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread writer_;
};

}  // namespace pd::sdl
