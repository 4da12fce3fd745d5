#pragma once
// The devices a run is made with, from the build's backend: SDL's on the desktop, the
// browser's in the web build. Each build links one implementation of these.
#include <memory>
#include <string>

#include "engine/render/Viewport.h"

namespace pd::engine {
class AudioDevice;
class Renderer;
}  // namespace pd::engine

namespace pd::app {

/// The sound device: a recording stand-in headless, the backend's sound otherwise.
std::unique_ptr<engine::AudioDevice> MakeAudioDevice(bool headless);
/// A renderer drawing into memory, width × height pixels read back, drawn `supersample` times
/// finer each way, its UI clear of `safeInset` (pixels); nullptr and the reason on failure.
std::unique_ptr<engine::Renderer> MakeOffscreenRenderer(int width, int height, int supersample,
                                                        const engine::SafeInset& safeInset, std::string& error);

}  // namespace pd::app
