#include "backends/sdl/audio/MusicStream.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace pd::sdl {
namespace {

constexpr std::size_t kRingFrames = std::size_t{1} << 17;  // about 3 s ahead
constexpr std::size_t kWriteFrames = std::size_t{1} << 12;

}  // namespace

MusicStream::MusicStream(std::function<engine::ClipData::StreamReader()> open, int volume, std::size_t frames,
                         bool loop)
    : open_(std::move(open)), frames_(frames), loop_(loop), ring_(2 * kRingFrames), volume_(volume) {
  writer_ = std::thread([this] { Write(); });
}

MusicStream::~MusicStream() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

// Keeps the ring full: a block at a time whenever a block of it has been played.
void MusicStream::Write() {
  const engine::ClipData::StreamReader reader = open_();
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(10),
                     [this] { return stopping_ || written_ - played_ + kWriteFrames <= kRingFrames; });
      if (stopping_) return;
      if (written_ - played_ + kWriteFrames > kRingFrames) continue;
    }
    // Blocks start at multiples of kWriteFrames (which divides the ring), so none crosses the
    // ring's end; a song played once ends with a shorter one.
    const std::size_t count = loop_ ? kWriteFrames : std::min(kWriteFrames, frames_ - written_);
    if (count == 0) return;
    const std::size_t at = written_ % kRingFrames;
    reader(ring_.data() + 2 * at, count);
    written_ += count;
  }
}

void MusicStream::Hook(void* self, std::uint8_t* stream, int bytes) {
  static_cast<MusicStream*>(self)->Mix(stream, bytes);
}

void MusicStream::Mix(std::uint8_t* stream, int bytes) {
  const std::size_t wanted = static_cast<std::size_t>(bytes) / (2 * sizeof(int16_t));
  std::size_t taken = 0;
  while (taken < wanted) {
    const std::size_t ready = written_ - played_;
    if (ready == 0) break;  // not written yet: silence, and the song goes on from where it was
    const std::size_t at = played_ % kRingFrames;
    const std::size_t count = std::min({wanted - taken, ready, kRingFrames - at});
    SDL_MixAudioFormat(stream + taken * 2 * sizeof(int16_t), reinterpret_cast<const Uint8*>(ring_.data() + 2 * at),
                       AUDIO_S16SYS, static_cast<Uint32>(count * 2 * sizeof(int16_t)), volume_);
    played_ += count;
    taken += count;
  }
  wake_.notify_one();
}

}  // namespace pd::sdl
