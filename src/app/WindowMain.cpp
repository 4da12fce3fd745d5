// The windowed game: a resizable window at vsync (1280×720 points at first, then as the player
// left it), the mouse or a touch as the finger, Escape (and a phone's back key) as the back key,
// the keys and game controllers for the aim and the buttons' focus.
#include "app/WindowMain.h"

#include <cstdio>
#include <fstream>

#include "app/DataFolder.h"
#include "app/Runtime.h"
#include "app/WindowFrame.h"
#include "app/WindowPlacementStore.h"
#include "app/protocol/Commands.h"
#include "app/protocol/HeadlessHooks.h"
#include "app/protocol/ProtocolSession.h"
#include "app/protocol/ProtocolTarget.h"
#include "app/protocol/ReplyOutput.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "backends/sdl/window/SdlWindow.h"
#include "engine/device/ApplicationControl.h"
#include "platform/Log.h"

namespace pd::app {

namespace {
// The pieces join into one string, and each carries its own newline because fputs adds none.
constexpr const char* kNoDisplay =
    "pindrelle: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
    "  To play without a window, drive the game through its commands: pindrelle --headless\n"
    "  To play the window on a machine without a screen, run it under Xvfb: xvfb-run -a pindrelle\n";

// Turns a failed screenshot into an exit code instead of letting the exception escape, so the
// caller still presents the frame and reaches Shutdown.
int WriteWindowShot(Runtime& runtime, const std::string& file) {
  try {
    runtime.Screenshot(file);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pindrelle: screenshot failed: %s\n", e.what());
    return 1;
  }
}

// A script of protocol commands playing the real window, one 1/60 s frame at a time: what a
// player would see, reproducibly (screenshots of the window mid-aim, bug reports).
class WindowTarget final : public ProtocolTarget {
 public:
  WindowTarget(Runtime& runtime, sdl::SdlWindow& window) : runtime_(runtime), window_(window) {}
  engine::World& World() override { return runtime_.World(); }
  engine::SceneManager& Scenes() override { return runtime_.Scenes(); }
  void Frame() override {
    // Real window events are dropped, so a moving mouse cannot change what the script plays.
    window_.DiscardEvents();
    // The step is fixed, not measured, so a slow machine plays the same frames as a fast one.
    runtime_.Frame(kFrameSeconds);
    runtime_.Present();
  }
  void Restart() override { runtime_.Restart(); }

 private:
  Runtime& runtime_;
  sdl::SdlWindow& window_;
};

int PlayScript(Runtime& runtime, sdl::SdlWindow& window, const std::string& file) {
  std::ifstream script(file);
  if (!script) {
    std::fprintf(stderr, "pindrelle: cannot read the script %s\n", file.c_str());
    return 1;
  }
  ReplyOutput out;
  WindowTarget target(runtime, window);
  const ProtocolHooks hooks = MakeHeadlessHooks(runtime);
  ProtocolSession session(target, hooks);
  session.Serve(script, out);
  return 0;
}

// Frames at the display's pace until the window closes, the game quits or the timed run ends.
int PlayWindow(Runtime& runtime, sdl::SdlWindow& window, const sdl::SdlRenderer& screen, const CommandLine& line) {
  int exitCode = 0;
  double elapsed = 0.0;
  bool running = true;
  window.SecondsSinceLastFrame();  // the time spent booting belongs to no frame
  while (running && !engine::QuitRequested()) {
    const float delta = window.SecondsSinceLastFrame();
    running = StepWindowFrame(runtime, window, screen, delta);
    elapsed += delta;
    if (line.quitAfter > 0 && elapsed >= line.quitAfter) {
      running = false;
      if (!line.screenshotFile.empty()) exitCode = WriteWindowShot(runtime, line.screenshotFile);
    }
    runtime.Present();
  }
  return exitCode;
}
}  // namespace

int RunWindow(const CommandLine& line) {
  if (!sdl::DisplayAvailable()) {
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  std::string error;
  sdl::SdlWindowDef def;
  if (line.runtime.screenWidth > 0) {
    def.width = line.runtime.screenWidth;
    def.height = line.runtime.screenHeight;
  }
  const std::unique_ptr<sdl::SdlWindow> window = sdl::SdlWindow::Open(def, error);
  if (!window) {
    std::fprintf(stderr, "pindrelle: %s\n", error.c_str());
    return 1;
  }
  RuntimeOptions options = line.runtime;
  options.dataFolder = ResolveDataFolder(options.dataFolder);
  Runtime runtime(options);
  engine::SetUrlOpener(&sdl::OpenUrlWithSystem);
  sdl::SdlRendererDef drawing;
  // The inset set for this screen, unless the command line gives one.
  drawing.safeInset = line.safeInsetGiven ? line.runtime.safeInset : LoadSafeInset();
  auto renderer = sdl::SdlRenderer::CreateForWindow(window->Handle(), drawing, error);
  if (!renderer) {
    std::fprintf(stderr, "pindrelle: cannot draw in the window: %s\n", error.c_str());
    return 1;
  }
  const sdl::SdlRenderer& screen = *renderer;
  runtime.AttachRenderer(std::move(renderer));
  try {
    runtime.Boot();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pindrelle: the game's content cannot be loaded: %s\n", e.what());
    return 1;
  }
  int exitCode = 0;
  if (!line.scriptFile.empty()) {
    // A script sees the window at its usual size, whatever a player last left it at.
    window->Show(std::nullopt);
    runtime.SetOutputViewport(screen.GetViewport());
    exitCode = PlayScript(runtime, *window, line.scriptFile);
  } else {
    // A size on the command line wins over the one the window was left at.
    window->Show(line.runtime.screenWidth > 0 ? std::nullopt : LoadWindowPlacement());
    exitCode = PlayWindow(runtime, *window, screen, line);
    SaveWindowPlacement(window->Placement());
  }
  runtime.Shutdown();
  return exitCode;
}

}  // namespace pd::app
