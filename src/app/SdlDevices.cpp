/*
 * Chooses the concrete audio and drawing backends and hands them out behind the engine's
 * interfaces, so callers need none of the backend headers included here. The caller owns what each
 * function returns.
 */
#include "app/Devices.h"
#include "backends/headless/audio/RecordingAudioDevice.h"
#include "backends/sdl/audio/MixerAudioDevice.h"
#include "backends/sdl/render/SdlRenderer.h"

namespace pd::app {

// The choice is made once, at creation: a headless run gets the recording device and any other run
// the SDL mixer, and switching means making a new device.
std::unique_ptr<engine::AudioDevice> MakeAudioDevice(bool headless) {
  if (headless) return std::make_unique<headless::RecordingAudioDevice>();
  return std::make_unique<sdl::MixerAudioDevice>();
}

// Copies the arguments into a definition and leaves its other fields at their defaults. `error` is
// passed straight through to CreateOffscreen, so look there for the reason when creation fails.
std::unique_ptr<engine::Renderer> MakeOffscreenRenderer(int width, int height, int supersample,
                                                        const engine::SafeInset& safeInset, std::string& error) {
  sdl::SdlRendererDef def;
  def.safeInset = safeInset;
  def.width = width;
  def.height = height;
  def.supersample = supersample;
  return sdl::SdlRenderer::CreateOffscreen(def, error);
}

}  // namespace pd::app
