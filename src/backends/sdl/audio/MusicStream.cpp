#include "backends/sdl/audio/MusicStream.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace pd::sdl {
namespace {

constexpr std::size_t kRingFrames = std::size_t{1} << 17;  // about 3 s ahead
constexpr std::size_t kWriteFrames = std::size_t{1} << 12;

// The writing threads of destroyed streams, each with the flag it raises as its last act
// (after freeing its stream), so that a finished one is joined without waiting.
struct StoppedWriter {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

// Run-wide: the stopped writers not yet joined. Each destroyed stream adds its own and joins
// those already done; the sound card's close joins the rest, and the program's end any left.
struct StoppedWriters {
  std::vector<StoppedWriter> writers;
  ~StoppedWriters() { JoinAll(); }
  void JoinAll() {
    for (StoppedWriter& writer : writers) writer.thread.join();
    writers.clear();
  }
  // Those that have ended already, so that the list stays short.
  void JoinDone() {
    std::erase_if(writers, [](StoppedWriter& writer) {
      if (!*writer.done) return false;
      writer.thread.join();
      return true;
    });
  }
};
std::mutex g_stoppedMutex;
StoppedWriters g_stopped;

}  // namespace

MusicStream::MusicStream(std::function<engine::ClipData::StreamReader()> open, int volume, std::size_t frames,
                         bool loop)
    : ring_(std::make_shared<Ring>()) {
  ring_->frames = frames;
  ring_->loop = loop;
  ring_->volume = volume;
  done_ = std::make_shared<std::atomic<bool>>(false);
  writer_ = std::thread([ring = ring_, open = std::move(open), done = done_]() mutable {
    Write(*ring, open);
    open = nullptr;  // the reader and its song are freed here, and the ring when the stream is gone
    ring.reset();
    *done = true;
  });
}

// The writer may be amid a stretch (tens of milliseconds): it is left to finish and free
// itself, and joined later, so that a song change does not hold up the frame.
MusicStream::~MusicStream() {
  {
    const std::lock_guard lock(ring_->mutex);
    ring_->stopping = true;
  }
  ring_->wake.notify_one();
  const std::lock_guard lock(g_stoppedMutex);
  g_stopped.JoinDone();
  g_stopped.writers.push_back({std::move(writer_), std::move(done_)});
}

void MusicStream::FinishStopped() {
  const std::lock_guard lock(g_stoppedMutex);
  g_stopped.JoinAll();
}

// Keeps the ring full: a block at a time whenever a block of it has been played.
void MusicStream::Write(Ring& ring, const std::function<engine::ClipData::StreamReader()>& open) {
  // The ring is made here rather than by the frame that plays the song; the mixer reads none
  // of it before a first block is written.
  ring.samples.resize(2 * kRingFrames);
  const engine::ClipData::StreamReader reader = open();
  for (;;) {
    {
      std::unique_lock lock(ring.mutex);
      ring.wake.wait_for(lock, std::chrono::milliseconds(10),
                         [&ring] { return ring.stopping || ring.written - ring.played + kWriteFrames <= kRingFrames; });
      if (ring.stopping) return;
      if (ring.written - ring.played + kWriteFrames > kRingFrames) continue;
    }
    // Blocks start at multiples of kWriteFrames (which divides the ring), so none crosses the
    // ring's end; a song played once ends with a shorter one.
    const std::size_t count = ring.loop ? kWriteFrames : std::min(kWriteFrames, ring.frames - ring.written);
    if (count == 0) return;
    const std::size_t at = ring.written % kRingFrames;
    reader(ring.samples.data() + 2 * at, count);
    ring.written += count;
  }
}

void MusicStream::Hook(void* self, std::uint8_t* stream, int bytes) {
  static_cast<MusicStream*>(self)->Mix(stream, bytes);
}

void MusicStream::Mix(std::uint8_t* stream, int bytes) {
  Ring& ring = *ring_;
  const std::size_t wanted = static_cast<std::size_t>(bytes) / (2 * sizeof(int16_t));
  std::size_t taken = 0;
  while (taken < wanted) {
    const std::size_t ready = ring.written - ring.played;
    if (ready == 0) break;  // not written yet: silence, and the song goes on from where it was
    const std::size_t at = ring.played % kRingFrames;
    const std::size_t count = std::min({wanted - taken, ready, kRingFrames - at});
    SDL_MixAudioFormat(stream + taken * 2 * sizeof(int16_t),
                       reinterpret_cast<const Uint8*>(ring.samples.data() + 2 * at), AUDIO_S16SYS,
                       static_cast<Uint32>(count * 2 * sizeof(int16_t)), ring.volume);
    ring.played += count;
    taken += count;
  }
  ring.wake.notify_one();
}

}  // namespace pd::sdl
