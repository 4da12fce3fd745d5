/*
 * Sums rendered notes and other mixes into float channels, then scales the result to 16-bit PCM.
 * Notes arrive as blocks through AddPanned and AddBlock, while whole mixes are added directly,
 * once or as tiles or echoes. Plain and wrapping mixes share these paths: Reserve grows only a
 * plain mix, and positions past the end of a wrapping one fold to its start. Levels may pass 1
 * while summing, because ToClip measures the peak last and scales everything by it.
 */
#include "engine/audio/SynthMix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace pd::engine::synth {
namespace {

constexpr std::size_t kEndFadeFrames = 220;  // 5 ms: ends a one-shot clip without a click

// A plain loop the compiler can vectorise.
void AddScaled(float* target, const float* source, std::size_t count, float gain) {
  for (std::size_t i = 0; i < count; ++i) target[i] += source[i] * gain;
}

// Brings the last `count` samples down to silence, linearly.
void FadeOut(std::vector<int16_t>& samples, std::size_t count) {
  // The count must not exceed the size, or this subtraction would wrap; ToClip caps it.
  const std::size_t first = samples.size() - count;
  for (std::size_t i = first; i < samples.size(); ++i) {
    // The last sample always becomes 0: with a count of 4 the factors are 0.75, 0.5, 0.25 and 0.
    const float fade = static_cast<float>(samples.size() - 1 - i) / static_cast<float>(count);
    samples[i] = static_cast<int16_t>(static_cast<float>(samples[i]) * fade);
  }
}

}  // namespace

std::array<float, 2> PanGains(float pan) {
  // Maps −1 … 1 to a quarter circle, so the squares of the two gains add up to 1. Pan −1 gives 1
  // and 0, and the centre gives about 0.707 on both sides.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> * 0.25f;
  return {std::cos(angle), std::sin(angle)};
}

Mix::Mix(int channels) : Mix(channels, 0, false) {}

Mix::Mix(int channels, std::size_t frames, bool wraps)
    : channels_(channels), wraps_(wraps), left_(frames, 0.0f), right_(channels == 2 ? frames : 0, 0.0f) {
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("synth mix: " + std::to_string(channels) + " channels, expected 1 or 2");
  }
}

Mix Mix::Looping(int channels, std::size_t frames) {
  // With no frames, Wrap would take a remainder by zero.
  if (frames == 0) throw std::invalid_argument("synth mix: a looping mix needs at least one frame");
  return Mix(channels, frames, true);
}

void Mix::Reset(std::size_t frames) {
  if (wraps_ && frames == 0) throw std::invalid_argument("synth mix: a looping mix needs at least one frame");
  left_.assign(frames, 0.0f);
  right_.assign(channels_ == 2 ? frames : 0, 0.0f);
}

void Mix::Reserve(std::size_t frames) {
  if (wraps_ || frames <= left_.size()) return;
  left_.resize(frames, 0.0f);
  if (channels_ == 2) right_.resize(frames, 0.0f);
}

// The frame must lie inside the mix, and a block may be no longer than a wrapping mix, since the
// rest is added from frame 0 in a single step.
void Mix::AddBlock(std::size_t frame, const float* values, std::size_t count, float leftGain, float rightGain) {
  // A block may run past the end of a wrapping mix: the rest goes to its start.
  const std::size_t first = std::min(count, left_.size() - frame);
  const auto add = [&](std::size_t at, const float* from, std::size_t n) {
    // A mono mix ignores the pan gains; otherwise even a centred note would lose level.
    if (channels_ == 1) {
      AddScaled(&left_[at], from, n, 1.0f);
    } else {
      AddScaled(&left_[at], from, n, leftGain);
      AddScaled(&right_[at], from, n, rightGain);
    }
  };
  add(frame, values, first);
  if (first < count) add(0, values + first, count - first);
}

void Mix::AddPanned(double startSeconds, float pan, std::size_t frames,
                    const std::function<void(const BlockSink&)>& render) {
  std::size_t frame = ToFrames(startSeconds);
  // Growing comes before wrapping: a plain mix then holds the whole note and its start stays put,
  // while in a looping mix of 1000 frames a note at frame 1200 starts at 200. The renderer must
  // deliver no more values than the frames reserved here, because AddBlock does not grow the mix.
  Reserve(frame + frames);
  frame = Wrap(frame);
  const auto [leftGain, rightGain] = PanGains(pan);
  render([&, leftGain = leftGain, rightGain = rightGain](const float* values, std::size_t count) {
    AddBlock(frame, values, count, leftGain, rightGain);
    frame += count;
    if (frame >= left_.size()) frame -= left_.size();  // only reached by a wrapping mix
  });
}

void Mix::Add(double startSeconds, const Tone& tone) {
  AddPanned(startSeconds, tone.pan, NoteFrames(tone.envelope, tone.seconds),
            [&](const BlockSink& sink) { RenderTone(tone, sink); });
}

void Mix::Add(double startSeconds, const Noise& noise) {
  AddPanned(startSeconds, noise.pan, NoteFrames(noise.envelope, noise.seconds),
            [&](const BlockSink& sink) { RenderNoise(noise, sink); });
}

void Mix::AddMix(const Mix& other, std::size_t startFrame, float gain, float pan) {
  // Refusing the mix itself matters because the loop below would read frames it had already
  // changed.
  CheckSource(other, "added");
  Reserve(startFrame + other.Frames());
  const auto [leftGain, rightGain] = PanGains(pan);
  // In runs that do not cross the end of a wrapping mix.
  std::size_t frame = Wrap(startFrame);
  for (std::size_t n = 0; n < other.Frames();) {
    // The source may be longer than a wrapping mix and then goes round several times: 250 frames
    // added at frame 80 of a 100-frame loop go in runs of 20, 100, 100 and 30.
    const std::size_t run = std::min(other.Frames() - n, left_.size() - frame);
    // Pan applies only here; a stereo source keeps its own sides.
    if (other.channels_ == 1 && channels_ == 2) {
      AddScaled(&left_[frame], &other.left_[n], run, gain * leftGain);
      AddScaled(&right_[frame], &other.left_[n], run, gain * rightGain);
    } else {
      AddScaled(&left_[frame], &other.left_[n], run, gain);
      if (channels_ == 2) AddScaled(&right_[frame], &other.right_[n], run, gain);
    }
    n += run;
    frame += run;
    if (frame == left_.size()) frame = 0;
  }
}

void CheckTiling(std::size_t tileFrames, std::size_t frames, const std::vector<float>& levels, std::size_t levelFrames) {
  // Zero is tested first, as it would make the remainder undefined. A tile of 100 frames fits 300
  // frames but not 250.
  if (tileFrames == 0 || frames % tileFrames != 0) {
    throw std::invalid_argument("synth mix: a tile of " + std::to_string(tileFrames) + " frames does not fit " +
                                std::to_string(frames) + " frames");
  }
  // The last level may reach past the end: three levels of 100 frames cover 250, two do not.
  if (levels.empty() || levelFrames == 0 || levels.size() * levelFrames < frames) {
    throw std::invalid_argument("synth mix: " + std::to_string(levels.size()) + " levels of " +
                                std::to_string(levelFrames) + " frames do not cover " + std::to_string(frames) +
                                " frames");
  }
}

void Mix::AddTiled(const Mix& tile, const std::vector<float>& levels, std::size_t levelFrames,
                   std::size_t rampFrames) {
  if (tile.channels_ != channels_) throw std::invalid_argument("synth mix: a tile needs the mix's channels");
  CheckTiling(tile.Frames(), Frames(), levels, levelFrames);
  const std::size_t tileFrames = tile.Frames();
  const auto ramp = [&](std::size_t first, std::size_t end, std::size_t length, float before, float level) {
    for (std::size_t n = first; n < end; ++n) {
      // With levels 1 and 0.5 of 1000 frames each and a ramp of 100, frame 1050 is 50 frames into
      // the second ramp and gets 0.75.
      const float gain = RampGain(before, level, n - first, length);
      // Counted from the start of the mix, not of the span, so a level change never restarts the
      // tile.
      const std::size_t source = n % tileFrames;
      left_[n] += tile.left_[source] * gain;
      if (channels_ == 2) right_[n] += tile.right_[source] * gain;
    }
  };
  // The steady part, in runs that do not cross the tile's end.
  const auto steady = [&](std::size_t first, std::size_t end, float level) {
    for (std::size_t n = first; n < end;) {
      const std::size_t source = n % tileFrames;
      const std::size_t run = std::min(end - n, tileFrames - source);
      AddScaled(&left_[n], &tile.left_[source], run, level);
      if (channels_ == 2) AddScaled(&right_[n], &tile.right_[source], run, level);
      n += run;
    }
  };
  ForEachTiledGain(Frames(), levels, levelFrames, rampFrames, ramp, steady);
}

void Mix::AddEcho(const Mix& source, std::size_t delayFrames, float feedback, float gain) {
  CheckSource(source, "echoed");
  const std::size_t size = Frames();
  if (source.Frames() != size || delayFrames == 0 || delayFrames >= size) {
    throw std::invalid_argument("synth mix: an echo needs a source as long as the mix and a delay within it");
  }
  // The echo follows the source mixed down to mono.
  std::vector<float> mixedDown(source.channels_ == 2 ? size : 0, 0.0f);
  for (std::size_t n = 0; n < mixedDown.size(); ++n) mixedDown[n] = (source.left_[n] + source.right_[n]) * 0.5f;
  const float* dry = source.channels_ == 2 ? mixedDown.data() : source.left_.data();
  // The echo alone lives in a ring one delay long; each repeat feeds the other side. Frames
  // are counted on from the start of a first lap, so that frame v finds the echo of frame
  // v − delay in slot v mod delay. Work goes in runs where no index wraps round.
  std::vector<float> ringLeft(delayFrames, 0.0f);
  std::vector<float> ringRight(channels_ == 2 ? delayFrames : 0, 0.0f);
  const auto pass = [&](std::size_t firstFrame, std::size_t count, bool writes) {
    std::size_t n = firstFrame % size;
    std::size_t from = (n + size - delayFrames) % size;
    std::size_t slot = firstFrame % delayFrames;
    while (count > 0) {
      // Stopping at the ring's end as well means each slot is read one delay after it was written,
      // just before it is overwritten.
      const std::size_t run = std::min({count, size - n, size - from, delayFrames - slot});
      const float* in = dry + from;
      float* left = ringLeft.data() + slot;
      if (channels_ == 1) {
        // On the right, the slot still holds the echo from one delay ago. With gain and feedback
        // both 0.5, a single 1 returns as 0.5, 0.25, 0.125.
        for (std::size_t i = 0; i < run; ++i) left[i] = in[i] * gain + left[i] * feedback;
        if (writes) AddScaled(&left_[n], left, run, 1.0f);
      } else {
        float* right = ringRight.data() + slot;
        for (std::size_t i = 0; i < run; ++i) {
          // Kept aside until the right slot has taken the old left value. With gain 0.4 and
          // feedback 0.5, a single 1 sounds as 0.4 on the left, 0.2 on the right, then 0.1 on the
          // left.
          const float heard = in[i] * gain + right[i] * feedback;
          right[i] = left[i] * feedback;
          left[i] = heard;
        }
        if (writes) {
          AddScaled(&left_[n], left, run, 1.0f);
          AddScaled(&right_[n], right, run, 1.0f);
        }
      }
      count -= run;
      n = (n + run) % size;
      from = (from + run) % size;
      slot = (slot + run) % delayFrames;
    }
  };
  if (wraps_) {
    // A silent run over the end first, so that the repeats of the end sound at the start;
    // after kEchoSettleRepeats repeats what is left is far below hearing.
    const std::size_t settle = std::min(size, kEchoSettleRepeats * delayFrames);
    pass(size - settle, settle, false);
    // Starting at size rather than 0 keeps the ring slots in step with the silent run. For 1000
    // frames and a delay of 300, that run ends in slot 99 and this one goes on at slot 100.
    pass(size, size, true);
  } else {
    // Nothing can echo before the first delay has passed. The mix is not lengthened, so repeats
    // beyond its end are dropped.
    pass(delayFrames, size - delayFrames, true);
  }
}

void Mix::CheckSource(const Mix& source, const char* what) const {
  if (&source == this) throw std::invalid_argument(std::string("synth mix: a mix cannot be ") + what + " into itself");
  if (source.channels_ != channels_ && source.channels_ != 1) {
    throw std::invalid_argument(std::string("synth mix: a stereo mix cannot be ") + what + " into a mono one");
  }
}

float Mix::Peak() const {
  float peak = 0.0f;
  for (const float value : left_) peak = std::max(peak, std::abs(value));
  for (const float value : right_) peak = std::max(peak, std::abs(value));
  return peak;
}

float PcmScale(float loudest, float peak) {
  // Silence gets a scale of 0 instead of a division by zero. A loudest sample of 1.6 with peak 0.8
  // gives 16383.5, which brings that sample to about 80% of full scale.
  return loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
}

ClipData Mix::ToClip(std::string name, float peak) const {
  ClipData clip;
  clip.name = std::move(name);
  clip.channels = channels_;
  const std::size_t frames = Frames();
  clip.samples.resize(frames * static_cast<std::size_t>(channels_));
  // Both channels share one scale, which preserves the stereo balance.
  const float scale = PcmScale(Peak(), peak);
  const auto toPcm = [scale](float value) { return ToPcm(value, scale); };
  if (channels_ == 1) {
    for (std::size_t n = 0; n < frames; ++n) clip.samples[n] = toPcm(left_[n]);
  } else {
    for (std::size_t n = 0; n < frames; ++n) {
      clip.samples[2 * n] = toPcm(left_[n]);
      clip.samples[2 * n + 1] = toPcm(right_[n]);
    }
  }
  // A wrapping mix is left alone because a fade would cut a gap into the loop. The count is in
  // interleaved values, so 220 stereo frames make 440, and a shorter clip fades over its whole
  // length.
  if (!wraps_) FadeOut(clip.samples, std::min(kEndFadeFrames, frames) * static_cast<std::size_t>(channels_));
  return clip;
}

}  // namespace pd::engine::synth
