// The sound card's streamed music: the frames a song's reader writes reach the mixer's hook
// in order, past the ring's end, with silence (not a skip) while the writer is behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "backends/sdl/audio/MusicStream.h"

namespace pd {
namespace {

TEST(MusicStreamTest, HandsOnTheReadersFramesInOrderPastTheRingsEndAndIsSilentWhileBehind) {
  std::atomic<int> opened{0};
  sdl::MusicStream stream(
      [&opened] {
        ++opened;
        auto next = std::make_shared<int16_t>(1);
        return engine::ClipData::StreamReader([next](int16_t* out, std::size_t frames) {
          for (std::size_t k = 0; k < frames; ++k) {
            out[2 * k] = *next;
            out[2 * k + 1] = static_cast<int16_t>(-*next);
            *next = static_cast<int16_t>(*next % 20000 + 1);
          }
        });
      },
      128, 1000, true);  // full volume: the mix adds the frames to silence unchanged
  std::vector<int16_t> mixed(2 * 1000);
  int16_t expected = 1;
  std::size_t heard = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (heard < 400000 && std::chrono::steady_clock::now() < giveUp) {  // three times the ring
    std::fill(mixed.begin(), mixed.end(), int16_t{0});
    sdl::MusicStream::Hook(&stream, reinterpret_cast<std::uint8_t*>(mixed.data()),
                           static_cast<int>(mixed.size() * sizeof(int16_t)));
    bool behind = false;
    for (std::size_t k = 0; k < mixed.size() / 2; ++k) {
      if (mixed[2 * k] == 0 && mixed[2 * k + 1] == 0) {
        behind = true;
        continue;
      }
      ASSERT_FALSE(behind) << "a frame after silence within one mix, at frame " << heard;
      ASSERT_EQ(mixed[2 * k], expected) << "frame " << heard;
      ASSERT_EQ(mixed[2 * k + 1], -expected) << "frame " << heard;
      expected = static_cast<int16_t>(expected % 20000 + 1);
      ++heard;
    }
    if (behind) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(heard, 400000u);
  EXPECT_EQ(opened, 1) << "the reader is opened once";
}

// Played once, the song ends after its last frame, however the mixer's buffers fall.
TEST(MusicStreamTest, PlayedOnceEndsAfterItsLastFrame) {
  constexpr std::size_t kFrames = 5000;  // a block and a part
  sdl::MusicStream stream(
      [] {
        return engine::ClipData::StreamReader(
            [](int16_t* out, std::size_t frames) { std::fill(out, out + 2 * frames, int16_t{7}); });
      },
      128, kFrames, false);
  std::vector<int16_t> mixed(2 * 999);
  std::size_t heard = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!stream.Finished() && std::chrono::steady_clock::now() < giveUp) {
    std::fill(mixed.begin(), mixed.end(), int16_t{0});
    sdl::MusicStream::Hook(&stream, reinterpret_cast<std::uint8_t*>(mixed.data()),
                           static_cast<int>(mixed.size() * sizeof(int16_t)));
    heard += static_cast<std::size_t>(std::count(mixed.begin(), mixed.end(), int16_t{7})) / 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(stream.Finished());
  EXPECT_EQ(heard, kFrames);
  std::fill(mixed.begin(), mixed.end(), int16_t{0});
  sdl::MusicStream::Hook(&stream, reinterpret_cast<std::uint8_t*>(mixed.data()),
                         static_cast<int>(mixed.size() * sizeof(int16_t)));
  EXPECT_EQ(std::count(mixed.begin(), mixed.end(), int16_t{0}), static_cast<std::ptrdiff_t>(mixed.size()))
      << "silent after its end";
}

// A song change must not wait for the stretch being written: the stream goes at once, and its
// writer finishes that stretch, writes no more, frees the reader and ends by the card's close.
TEST(MusicStreamTest, StoppedAmidAStretchReturnsAtOnceAndItsWriterFreesEverything) {
  std::promise<void> entered;
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> destroyed{false};
  std::atomic<bool> destroyedWhileWriting{false};
  std::atomic<int> reads{0};
  auto song = std::make_shared<int>(0);  // stands for the reader's song
  const std::weak_ptr<int> songAlive = song;
  auto stream = std::make_unique<sdl::MusicStream>(
      [&, song = std::move(song)] {
        return engine::ClipData::StreamReader([&, song, released](int16_t* out, std::size_t frames) {
          if (++reads == 1) entered.set_value();
          released.wait_for(std::chrono::seconds(10));  // a stretch that takes its time
          destroyedWhileWriting = destroyed.load();
          std::fill(out, out + 2 * frames, int16_t{3});
        });
      },
      128, 1000, true);
  ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  stream.reset();
  destroyed = true;
  release.set_value();
  sdl::MusicStream::FinishStopped();
  EXPECT_TRUE(destroyedWhileWriting) << "the stream's end waited for the stretch being written";
  EXPECT_EQ(reads, 1) << "written on after its stream was gone";
  EXPECT_TRUE(songAlive.expired()) << "the reader outlived the card's close";
}

}  // namespace
}  // namespace pd
