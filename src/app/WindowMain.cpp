// The windowed game: a resizable 1280×720 window at vsync, the mouse as the finger, Escape
// (and a phone's back key) as the back key.
#include "app/WindowMain.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>

#include "app/DataFolder.h"
#include "app/Runtime.h"
#include "app/protocol/Commands.h"
#include "app/protocol/HeadlessHooks.h"
#include "app/protocol/ProtocolSession.h"
#include "app/protocol/ProtocolTarget.h"
#include "app/protocol/ReplyOutput.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "engine/device/ApplicationControl.h"
#include "platform/Log.h"

namespace pd::app {

namespace {
bool OpenWithSystem(const char* url) { return SDL_OpenURL(url) == 0; }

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
  explicit WindowTarget(Runtime& runtime) : runtime_(runtime) {}
  engine::World& World() override { return runtime_.World(); }
  engine::SceneManager& Scenes() override { return runtime_.Scenes(); }
  void Frame() override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }  // the script is the only input; the window only has to stay alive
    runtime_.Frame(kFrameSeconds);
    runtime_.Present();
  }
  void Restart() override { runtime_.Restart(); }

 private:
  Runtime& runtime_;
};

int PlayScript(Runtime& runtime, const std::string& file) {
  std::ifstream script(file);
  if (!script) {
    std::fprintf(stderr, "pindrelle: cannot read the script %s\n", file.c_str());
    return 1;
  }
  ReplyOutput out;
  WindowTarget target(runtime);
  const ProtocolHooks hooks = MakeHeadlessHooks(runtime);
  ProtocolSession session(target, hooks);
  std::string command;
  while (!session.QuitAsked() && std::getline(script, command)) {
    const std::optional<std::string> reply = session.Handle(command);
    if (reply && !out.Write(*reply)) break;
  }
  return 0;
}

struct SdlSession {
  bool ok = false;
  SdlSession() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  ~SdlSession() { SDL_Quit(); }
};
}  // namespace

int RunWindow(const CommandLine& line) {
  SdlSession sdl;
  if (!sdl.ok) {
    std::fprintf(stderr, "pindrelle: cannot start the display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Pindrelle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "pindrelle: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  RuntimeOptions options = line.runtime;
  options.dataFolder = ResolveDataFolder(options.dataFolder);
  int exitCode = 0;
  {
    Runtime runtime(options);
    engine::SetUrlOpener(&OpenWithSystem);
    std::string error;
    auto renderer = sdl::SdlRenderer::CreateForWindow(window, sdl::SdlRendererDef{}, error);
    if (!renderer) {
      std::fprintf(stderr, "pindrelle: cannot draw in the window: %s\n", error.c_str());
      SDL_DestroyWindow(window);
      return 1;
    }
    sdl::SdlRenderer& screen = *renderer;
    runtime.AttachRenderer(std::move(renderer));
    try {
      runtime.Boot();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pindrelle: the game's content cannot be loaded: %s\n", e.what());
      SDL_DestroyWindow(window);
      return 1;
    }
    if (!line.scriptFile.empty()) {
      runtime.SetOutputViewport(screen.GetViewport());
      exitCode = PlayScript(runtime, line.scriptFile);
      runtime.Shutdown();
      SDL_DestroyWindow(window);
      return exitCode;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0.0;
    bool running = true;
    while (running && !engine::QuitRequested()) {
      runtime.SetOutputViewport(screen.GetViewport());
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT)
              runtime.PointerDown({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)});
            break;
          case SDL_MOUSEMOTION:
            runtime.PointerMove({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
            break;
          case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT) runtime.PointerUp();
            break;
          case SDL_KEYDOWN:
            if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)) runtime.Back();
            break;
          case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
              runtime.Pause(true);
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_RESTORED)
              runtime.Pause(false);
            break;
          case SDL_APP_WILLENTERBACKGROUND:
            runtime.Pause(true);
            break;
          case SDL_APP_DIDENTERFOREGROUND:
            runtime.Pause(false);
            break;
          default:
            break;
        }
      }
      const Uint64 now = SDL_GetPerformanceCounter();
      const float delta = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
      last = now;
      runtime.Frame(delta);
      elapsed += delta;
      if (line.quitAfter > 0 && elapsed >= line.quitAfter) {
        running = false;
        if (!line.screenshotFile.empty()) exitCode = WriteWindowShot(runtime, line.screenshotFile);
      }
      runtime.Present();
    }
    runtime.Shutdown();
  }
  SDL_DestroyWindow(window);
  return exitCode;
}

}  // namespace pd::app
