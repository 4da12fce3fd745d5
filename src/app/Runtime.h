#pragma once
// The composition root: makes the world, the scene manager, the stored data, the services and
// the engine systems of a run (headless or windowed), boots the build list, runs frames.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/DeviceInput.h"
#include "engine/input/NavKeys.h"
#include "engine/render/Viewport.h"
#include "platform/Clock.h"
#include "platform/Math.h"

namespace pd::engine {
class World;
class SceneManager;
class Renderer;
struct Viewport;
struct Picture;
struct DrawnText;
}  // namespace pd::engine

namespace pd::app {

struct RuntimeOptions {
  bool headless = false;                   // no window, no sound card; offscreen drawing
  std::filesystem::path dataFolder;        // preferences, logs, analytics
  std::string contentFolder;               // scenes, templates, settings
  std::optional<std::uint64_t> seed;       // every random draw of the run
  std::optional<LocalDateTime> clock;      // the device clock at start
  bool storeInstall = false;               // the platform reports a store install
  std::filesystem::path screenshotFolder;  // where `screenshot FILE` may write; empty: the data folder
  // The screen in pixels: the headless frame's (screenshots, layout) and the window's first
  // size, over the size the window was last left at. 0 × 0: the usual 1280×720.
  int screenWidth = 0;
  int screenHeight = 0;
  // Pixels along each edge of the screen that the UI keeps clear of (a notch, rounded corners).
  engine::SafeInset safeInset{};
};

/// A run of the game; it hears the device it runs on (a window, a page) as its input.
class Runtime final : public engine::DeviceInput {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// Reads the build list and loads build index 0. Throws with a message a player can act on.
  void Boot();
  /// One frame of `realDelta` seconds.
  void Frame(double realDelta);
  /// As if the application quit and started again: run-wide state reset, stored data kept.
  void Restart();
  /// Quit hooks, then stored data flushed.
  void Shutdown();
  /// The application went to the background or came back.
  void Pause(bool paused) override;

  /// The renderer the frame is drawn with (a window's, or an offscreen one).
  void AttachRenderer(std::unique_ptr<engine::Renderer> renderer);
  engine::Renderer* GetRenderer();
  /// The renderer screenshots use when there is no window.
  void AttachOffscreenRenderer(std::unique_ptr<engine::Renderer> renderer);
  /// Draws the current frame and writes it as a PNG file; throws with the reason on failure.
  /// Returns where each text of the frame was drawn.
  std::vector<engine::DrawnText> Screenshot(const std::string& file);
  /// The same for the protocol's `screenshot FILE`: FILE inside the screenshots folder only
  /// (see ScreenshotPlace.h), written whole under a temporary name; throws naming what failed.
  std::vector<engine::DrawnText> ScreenshotInside(const std::string& file);
  /// Shows the drawn frame (a window).
  void Present();
  /// Where the 16:9 frame sits in the window, in pixels.
  void SetOutputViewport(const engine::Viewport& viewport);
  /// The primary pointer and the back key, in window pixels; they take effect at the next frame.
  void PointerDown(Vec2 windowPixels) override;
  void PointerMove(Vec2 windowPixels) override;
  void PointerUp() override;
  void Back() override;
  /// A key or controller button down or up, and the left stick; at the next frame too.
  void Key(engine::NavKey key, bool down) override;
  void Stick(Vec2 axes) override;

  engine::World& World();
  engine::SceneManager& Scenes();
  const RuntimeOptions& Options() const { return options_; }

 private:
  struct Parts;
  void StartServices();
  /// The world without the UI, drawn at width × height (the saved paintings).
  std::shared_ptr<const engine::Picture> DrawCanvas(int width, int height);
  RuntimeOptions options_;
  std::unique_ptr<Parts> parts_;
  bool shutDown_ = false;
};

/// Registers every component type of the engine and the game (one line per type).
void RegisterAllTypes();

}  // namespace pd::app
