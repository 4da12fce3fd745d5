#pragma once
// Where audio sources play their clips: a mixer channel per voice on a sound card, or a
// recording stand-in headless. Main thread only.
#include "engine/audio/Synth.h"

namespace pd::engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// A new voice (one audio source's channel), silent, at full volume; ids count from 0.
  virtual int CreateVoice() = 0;
  /// Plays `clip` from its start on `voice` at `volume` (0..1, clamped), cutting off what the
  /// voice was playing; `loop` repeats it until Stop. The clip must outlive its playing (the
  /// clip library's do). Throws std::out_of_range for a voice that was never created.
  virtual void Play(int voice, const ClipData& clip, float volume, bool loop) = 0;
  /// `clip` will be played: a device that needs its samples may get them ready in the
  /// background (a song is written on demand). The clip must outlive the device. Optional.
  virtual void Prepare(const ClipData& /*clip*/) {}
  /// Silences the voice at once; nothing happens when it is already silent.
  virtual void Stop(int voice) = 0;
  /// Sets the voice's volume (0..1, clamped), also for what it is playing now.
  virtual void SetVolume(int voice, float volume) = 0;
  /// True from Play until the clip has played to its end (looping: until Stop).
  virtual bool IsPlaying(int voice) const = 0;
  /// Once a frame, with the frame's real time in seconds (not scaled by the time scale).
  virtual void Update(float realDeltaSeconds) = 0;
};

}  // namespace pd::engine
