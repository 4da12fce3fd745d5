#pragma once
// The outside services of a run: the local stand-ins behind pd::GamesService and pd::VideoAds,
// the protocol's `service games …` and `service ads …` that answer them, and the engine
// system that delivers their completions on the main thread.
#include <filesystem>

namespace pd::engine {
class EngineSystem;
}

namespace pd::app {

/// Installs the games service's and the video ad service's stand-ins (headless: they wait for
/// the protocol; in a window: they answer by themselves) and registers `service games|ads`.
/// Called again (a restart), it starts them afresh: signed out, nothing pending, no listeners.
/// dataFolder: where the purchase stand-in keeps the paid purchases the game has not finished
/// (none kept when empty).
void WireServices(bool headless, const std::filesystem::path& dataFolder = {});
/// Delivers the stand-ins' completions at the start of each frame (step 1) and runs the
/// window's video timer in real time; add it to the world once.
engine::EngineSystem& ServicesSystem();

}  // namespace pd::app
