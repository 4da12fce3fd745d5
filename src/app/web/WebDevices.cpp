/*
 * Supplies the web build's devices: audio that is recorded in headless runs and played through the
 * web backend otherwise, and an offscreen WebGL renderer.
 */
#include "app/Devices.h"
#include "backends/headless/audio/RecordingAudioDevice.h"
#include "backends/web/WebAudioDevice.h"
#include "backends/web/WebGlRenderer.h"

namespace pd::app {

std::unique_ptr<engine::AudioDevice> MakeAudioDevice(bool headless) {
  if (headless) return std::make_unique<headless::RecordingAudioDevice>();
  return std::make_unique<web::WebAudioDevice>();
}

std::unique_ptr<engine::Renderer> MakeOffscreenRenderer(int width, int height, int supersample,
                                                        const engine::SafeInset& safeInset, std::string& error) {
  auto renderer = web::WebGlRenderer::CreateOffscreen(width, height, supersample, error);
  // A failed creation returns null with error filled for the caller, which MakeHeadlessHooks's
  // screenshot hook turns into an exception.
  if (renderer) renderer->SetSafeInset(safeInset);
  return renderer;
}

}  // namespace pd::app
