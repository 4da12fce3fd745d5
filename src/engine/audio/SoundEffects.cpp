#include "engine/audio/SoundEffects.h"

#include <array>
#include <string>

#include "engine/audio/SynthMix.h"

namespace pd::engine::synth {
namespace {

// A struck, wooden-bell note: FM at four times the pitch gives the marimba's bright onset,
// gone within a few hundredths of a second, over a clean ringing sine.
Tone Plink(float midi, float ring, float gain) {
  return {.frequency = MidiToHz(midi),
          .seconds = ring,
          .gain = gain,
          .fmRatio = 4.0f,
          .fmIndex = 1.4f,
          .fmDecay = 0.03f,
          .envelope = {.attack = 0.002f, .decay = ring * 0.35f, .sustain = 0.0f, .release = 0.04f}};
}

// A glassy bell: an inharmonic modulator for a metallic shimmer that fades slowly.
Tone Bell(float midi, float ring, float gain) {
  Tone tone = Plink(midi, ring, gain);
  tone.fmRatio = 3.01f;
  tone.fmIndex = 1.0f;
  tone.fmDecay = ring * 0.3f;
  return tone;
}

// A soft brass-like voice: FM at the pitch itself, with a depth that falls as the note settles.
Tone Brass(float midi, float seconds, float gain) {
  return {.frequency = MidiToHz(midi),
          .seconds = seconds,
          .gain = gain,
          .wave = &WarmWave(),
          .fmRatio = 1.0f,
          .fmIndex = 2.2f,
          .fmDecay = 0.35f,
          .vibratoHz = 5.5f,
          .vibratoDepth = 0.003f,
          .vibratoDelay = 0.25f,
          .envelope = {.attack = 0.025f, .decay = 0.4f, .sustain = 0.7f, .release = 0.18f}};
}

// A short square-ish beep with a held level, for blips and coins.
Tone Blip(float midi, float seconds, float gain) {
  return {.frequency = MidiToHz(midi),
          .seconds = seconds,
          .gain = gain,
          .wave = &HollowWave(),
          .envelope = {.attack = 0.003f, .decay = 0.08f, .sustain = 0.6f, .release = 0.04f}};
}

// A breath of high noise, for sparkle under shimmering sounds.
Noise Air(float seconds, float gain, uint32_t seed) {
  return {.seconds = seconds,
          .gain = gain,
          .lowpassHz = 14000.0f,
          .highpassHz = 6000.0f,
          .seed = seed,
          .envelope = {.attack = seconds * 0.4f, .decay = seconds, .sustain = 0.3f, .release = seconds * 0.5f}};
}

// Ball hits on canvas objects: four notes of a pentatonic scale, so any run of them agrees.
std::vector<ClipData> Hits() {
  constexpr std::array<float, 4> kNotes{79.0f, 81.0f, 84.0f, 86.0f};  // G5 A5 C6 D6
  std::vector<ClipData> clips;
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    Mix mix(1);
    mix.Add(0.0, Plink(kNotes[i], 0.32f, 0.8f));
    mix.Add(0.0, Plink(kNotes[i] + 12.0f, 0.12f, 0.15f));
    clips.push_back(mix.ToClip("Hit" + std::to_string(i), 0.85f));
  }
  return clips;
}

ClipData Combo() {
  constexpr std::array<float, 4> kNotes{84.0f, 88.0f, 91.0f, 96.0f};  // C6 E6 G6 C7
  Mix mix(1);
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const bool last = i + 1 == kNotes.size();
    mix.Add(0.055 * static_cast<double>(i), Plink(kNotes[i], last ? 0.45f : 0.25f, last ? 0.7f : 0.55f));
  }
  return mix.ToClip("Combo", 0.85f);
}

ClipData Miss() {
  Mix mix(1);
  const Tone thud{.frequency = 150.0f,
                  .endFrequency = 55.0f,
                  .glide = 0.12f,
                  .seconds = 0.16f,
                  .gain = 0.8f,
                  .envelope = {.attack = 0.002f, .decay = 0.06f, .sustain = 0.0f, .release = 0.05f}};
  mix.Add(0.0, thud);
  const Noise felt{.seconds = 0.05f,
                   .gain = 0.6f,
                   .lowpassHz = 700.0f,
                   .lowpassEndHz = 200.0f,
                   .seed = 7,
                   .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.0f, .release = 0.03f}};
  mix.Add(0.0, felt);
  return mix.ToClip("Miss", 0.6f);
}

ClipData Tube() {
  Mix mix(1);
  const Noise whoosh{.seconds = 0.2f,
                     .gain = 0.9f,
                     .lowpassHz = 400.0f,
                     .lowpassEndHz = 5000.0f,
                     .highpassHz = 250.0f,
                     .seed = 11,
                     .envelope = {.attack = 0.07f, .decay = 0.15f, .sustain = 0.2f, .release = 0.12f}};
  mix.Add(0.0, whoosh);
  const Tone pop{.frequency = 650.0f,
                 .endFrequency = 170.0f,
                 .glide = 0.05f,
                 .seconds = 0.06f,
                 .gain = 0.6f,
                 .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.0f, .release = 0.03f}};
  mix.Add(0.02, pop);
  return mix.ToClip("Tube", 0.8f);
}

ClipData LastBall() {
  Mix mix(1);
  mix.Add(0.0, Blip(83.0f, 0.07f, 0.6f));  // B5, twice
  mix.Add(0.15, Blip(83.0f, 0.07f, 0.6f));
  return mix.ToClip("LastBall", 0.75f);
}

ClipData EnoughPoints() {
  constexpr std::array<float, 5> kNotes{84.0f, 88.0f, 91.0f, 95.0f, 98.0f};  // Cmaj9, high
  Mix mix(1);
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    Tone tone = Bell(kNotes[i], 0.9f, 0.35f);
    tone.vibratoHz = 7.0f;
    tone.vibratoDepth = 0.005f;
    mix.Add(0.045 * static_cast<double>(i), tone);
  }
  mix.Add(0.0, Air(0.9f, 0.25f, 21));
  return mix.ToClip("EnoughPoints", 0.8f);
}

// Triplet climb to a held C major chord, with a low C under it.
ClipData Victory() {
  Mix mix(1);
  mix.Add(0.00, Brass(67.0f, 0.10f, 0.5f));   // G4
  mix.Add(0.12, Brass(72.0f, 0.10f, 0.5f));   // C5
  mix.Add(0.24, Brass(76.0f, 0.10f, 0.5f));   // E5
  mix.Add(0.36, Brass(79.0f, 0.30f, 0.55f));  // G5
  mix.Add(0.72, Brass(76.0f, 0.12f, 0.5f));   // E5
  mix.Add(0.90, Brass(79.0f, 1.20f, 0.6f));   // G5, held
  for (const float note : {60.0f, 64.0f, 67.0f, 72.0f}) mix.Add(0.90, Brass(note, 1.20f, 0.25f));
  Tone bass = Brass(48.0f, 1.2f, 0.4f);
  bass.fmIndex = 0.8f;
  mix.Add(0.90, bass);
  mix.Add(1.6, Bell(96.0f, 0.7f, 0.15f));
  mix.Add(0.9, Air(1.2f, 0.08f, 31));
  return mix.ToClip("Victory", 0.85f);
}

// Four falling semitones, the last one sagging, over a low drone.
ClipData Defeat() {
  Mix mix(1);
  constexpr std::array<float, 3> kNotes{67.0f, 66.0f, 65.0f};  // G4 F#4 F4
  for (std::size_t i = 0; i < kNotes.size(); ++i) mix.Add(0.45 * static_cast<double>(i), Brass(kNotes[i], 0.32f, 0.5f));
  Tone last = Brass(64.0f, 0.5f, 0.5f);  // E4, sliding down a semitone
  last.endFrequency = MidiToHz(63.0f);
  last.glide = 0.5f;
  last.vibratoDepth = 0.008f;
  last.vibratoDelay = 0.1f;
  last.envelope.release = 0.12f;
  mix.Add(1.35, last);
  Tone drone = Brass(40.0f, 0.5f, 0.35f);  // E2
  drone.fmIndex = 0.6f;
  drone.envelope.release = 0.12f;
  mix.Add(1.35, drone);
  return mix.ToClip("Defeat", 0.75f);
}

ClipData ButtonClick() {
  Mix mix(1);
  const Tone tick{.frequency = 2000.0f,
                  .endFrequency = 1200.0f,
                  .glide = 0.01f,
                  .seconds = 0.025f,
                  .gain = 0.6f,
                  .envelope = {.attack = 0.001f, .decay = 0.01f, .sustain = 0.0f, .release = 0.01f}};
  mix.Add(0.0, tick);
  const Noise snap{.seconds = 0.008f,
                   .gain = 0.5f,
                   .lowpassHz = 9000.0f,
                   .highpassHz = 3000.0f,
                   .seed = 41,
                   .envelope = {.attack = 0.0005f, .decay = 0.003f, .sustain = 0.0f, .release = 0.005f}};
  mix.Add(0.0, snap);
  return mix.ToClip("ButtonClick", 0.6f);
}

ClipData Pick() {
  Mix mix(1);
  mix.Add(0.0, Plink(88.0f, 0.14f, 0.6f));  // E6
  mix.Add(0.06, Plink(93.0f, 0.2f, 0.6f));  // A6
  return mix.ToClip("Pick", 0.75f);
}

ClipData Coin() {
  Mix mix(1);
  mix.Add(0.0, Blip(83.0f, 0.07f, 0.5f));  // B5
  Tone high = Blip(88.0f, 0.3f, 0.5f);     // E6, fading
  high.envelope.decay = 0.12f;
  high.envelope.sustain = 0.15f;
  high.envelope.release = 0.1f;
  mix.Add(0.075, high);
  return mix.ToClip("Coin", 0.75f);
}

// A gem: a bright E major arpeggio of glassy bells with air above it.
ClipData Reward() {
  constexpr std::array<float, 5> kNotes{88.0f, 92.0f, 95.0f, 100.0f, 104.0f};  // E6 G#6 B6 E7 G#7
  Mix mix(1);
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    mix.Add(0.05 * static_cast<double>(i), Bell(kNotes[i], 0.7f, 0.4f));
  }
  mix.Add(0.1, Air(0.8f, 0.2f, 51));
  return mix.ToClip("Reward", 0.8f);
}

}  // namespace

std::vector<ClipData> BuildSoundEffects() {
  std::vector<ClipData> clips = Hits();
  for (auto* build :
       {&Combo, &Miss, &Tube, &LastBall, &EnoughPoints, &Victory, &Defeat, &ButtonClick, &Pick, &Coin, &Reward}) {
    clips.push_back(build());
  }
  return clips;
}

}  // namespace pd::engine::synth
