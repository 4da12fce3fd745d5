/*
 * Keeps a part as a list of notes and turns them into samples only for the window asked for. Both
 * Add overloads end in AddNote, which fixes a note's start frame, length and stereo gains; Render
 * then skips the notes that Overlaps rules out and sums the others into the caller's buffers.
 * Rendering changes nothing in the part, so windows may be asked for in any order.
 */
#include "engine/audio/PartNotes.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/audio/SynthMix.h"

namespace pd::engine::synth {

PartNotes::PartNotes(int channels, std::size_t loopFrames) : channels_(channels), loopFrames_(loopFrames) {
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("part notes: " + std::to_string(channels) + " channels, expected 1 or 2");
  }
}

void PartNotes::Add(double startSeconds, const Tone& tone) {
  AddNote(startSeconds, tone.pan, NoteFrames(tone.envelope, tone.seconds), tone);
}

void PartNotes::Add(double startSeconds, const Noise& noise) {
  AddNote(startSeconds, noise.pan, NoteFrames(noise.envelope, noise.seconds), noise);
}

void PartNotes::AddNote(double startSeconds, float pan, std::size_t frames, std::variant<Tone, Noise> sound) {
  Note note;
  note.start = ToFrames(startSeconds);
  // The end is taken before the start is wrapped into the loop; Frames() uses it only for a part
  // that does not loop.
  end_ = std::max(end_, note.start + frames);
  if (loopFrames_ > 0) note.start %= loopFrames_;
  note.frames = frames;
  // In mono the pan is ignored and both gains stay 1.
  if (channels_ == 2) {
    const auto [left, right] = PanGains(pan);
    note.leftGain = left;
    note.rightGain = right;
  }
  note.sound = std::move(sound);
  notes_.push_back(std::move(note));
}

std::size_t PartNotes::Frames() const { return loopFrames_ > 0 ? loopFrames_ : end_; }

bool PartNotes::Overlaps(const Note& note, std::ptrdiff_t first, std::size_t count) const {
  if (loopFrames_ == 0) {
    const auto start = static_cast<std::ptrdiff_t>(note.start);
    return start < first + static_cast<std::ptrdiff_t>(count) && first < start + static_cast<std::ptrdiff_t>(note.frames);
  }
  // On the loop's circle: one span starts within the other.
  const auto loop = static_cast<std::ptrdiff_t>(loopFrames_);
  // The remainder of a negative frame is negative in C++, so the loop is added before the second
  // one: frame -10 in a loop of 100 becomes 90.
  const auto from = static_cast<std::size_t>(((first % loop) + loop) % loop);
  // With a loop of 100, a note at 90 lasting 20 frames and a window of 10 from frame 5, the first
  // distance is 85, not below 10, but the second is 15, below 20, so they meet.
  return (note.start + loopFrames_ - from) % loopFrames_ < count || (from + loopFrames_ - note.start) % loopFrames_ < note.frames;
}

void PartNotes::Render(std::ptrdiff_t first, std::size_t count, float* left, float* right) const {
  // The buffers are overwritten, not added to. In mono right is never touched and may be null.
  std::fill(left, left + count, 0.0f);
  if (channels_ == 2) std::fill(right, right + count, 0.0f);
  const auto loop = static_cast<std::ptrdiff_t>(loopFrames_);
  for (const Note& note : notes_) {
    if (!Overlaps(note, first, count)) continue;
    // Where the note's first frame falls in the window (it may lie before or after it).
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(note.start) - first;
    if (loop > 0) at = ((at % loop) + loop) % loop;
    // Each block in pieces that neither cross the loop's end nor leave the window.
    const auto windowEnd = static_cast<std::ptrdiff_t>(count);
    // Takes a voice's blocks in order. The position is captured by reference and carries over from
    // block to block, so it must advance even for samples outside the window.
    const BlockSink sink = [&](const float* values, std::size_t n) {
      for (std::size_t i = 0; i < n;) {
        if (loop > 0 && at >= loop) at -= loop;
        std::ptrdiff_t piece = static_cast<std::ptrdiff_t>(n - i);
        // In the example of loop 100, note at 90 and window from 5, the note starts at 85: its
        // first 15 frames fall past the window, then the position wraps to 0 and the last 5 land
        // on window frames 0 to 4.
        if (loop > 0) piece = std::min(piece, loop - at);
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(at, 0);
        const std::ptrdiff_t to = std::min(at + piece, windowEnd);
        if (from < to) {
          // When a piece starts before the window its head is skipped: at -3 with 10 frames,
          // reading starts 3 samples in and 7 are added from window frame 0.
          const float* in = values + i + (from - at);
          float* outLeft = left + from;
          const auto length = static_cast<std::size_t>(to - from);
          if (channels_ == 1) {
            for (std::size_t k = 0; k < length; ++k) outLeft[k] += in[k] * 1.0f;
          } else {
            float* outRight = right + from;
            for (std::size_t k = 0; k < length; ++k) {
              outLeft[k] += in[k] * note.leftGain;
              outRight[k] += in[k] * note.rightGain;
            }
          }
        }
        i += static_cast<std::size_t>(piece);
        at += piece;
      }
    };
    if (const Tone* tone = std::get_if<Tone>(&note.sound)) {
      RenderTone(*tone, sink);
    } else {
      RenderNoise(std::get<Noise>(note.sound), sink);
    }
  }
}

}  // namespace pd::engine::synth
