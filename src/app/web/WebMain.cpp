// The game in a web page. The page's query is the command line (`?headless&seed=7` is
// `--headless --seed 7`). Boots once the stored data has been read back from the browser;
// then frames come from requestAnimationFrame (play) or only from the protocol's `step`
// (headless). `pindrelle_command` answers the automation protocol in both.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Runtime.h"
#include "app/protocol/HeadlessHooks.h"
#include "app/protocol/ProtocolSession.h"
#include "app/protocol/ProtocolTarget.h"
#include "backends/web/WebGlRenderer.h"
#include "backends/web/WebPage.h"
#include "engine/device/ApplicationControl.h"
#include "engine/events/EventLog.h"
#include "engine/render/Viewport.h"
#include "platform/Camera.h"

namespace pd::app {
namespace {

constexpr const char* kDataFolder = "/data";        // the browser's stored data (IndexedDB)
constexpr const char* kContentFolder = "/content";  // preloaded with the page

struct Page;
Page& ThePage();
void FollowCanvasSize(Page& page);

// The protocol's view of the page: fixed 1/60 s frames, drawn (at the canvas's size) when
// there is a screen.
class PageTarget final : public ProtocolTarget {
 public:
  explicit PageTarget(Runtime& runtime) : runtime_(runtime) {}
  engine::World& World() override { return runtime_.World(); }
  engine::SceneManager& Scenes() override { return runtime_.Scenes(); }
  void Frame() override {
    FollowCanvasSize(ThePage());
    runtime_.Frame(kFrameSeconds);
  }
  void Restart() override { runtime_.Restart(); }

 private:
  Runtime& runtime_;
};

struct Page {
  std::unique_ptr<Runtime> runtime;
  web::WebGlRenderer* screen = nullptr;  // owned by the runtime; null headless
  std::unique_ptr<PageTarget> target;
  ProtocolHooks hooks;
  std::unique_ptr<ProtocolSession> session;
  // The page's safe area (CSS pixels, from env(safe-area-inset-*)); the address's
  // `safe-inset` wins over it.
  engine::SafeInset pageInset{};
  std::optional<engine::SafeInset> givenInset;
  double lastFrameMs = -1.0;
  bool held = false;  // frames only from the protocol's `step` (a test playing the page)
  std::string reply;  // the last command's reply, read by the page
};
Page& ThePage() {
  static Page page;
  return page;
}

void FollowCanvasSize(Page& page) {
  if (!page.screen) return;
  page.screen->FitToCanvas();
  // CSS pixels to the canvas's device pixels.
  const engine::SafeInset css = page.givenInset.value_or(page.pageInset);
  const double ratio = emscripten_get_device_pixel_ratio();
  const auto pixels = [ratio](int side) { return static_cast<int>(std::lround(side * ratio)); };
  page.screen->SetSafeInset({pixels(css.left), pixels(css.top), pixels(css.right), pixels(css.bottom)});
  page.runtime->SetOutputViewport(page.screen->GetViewport());
}

EM_BOOL PlayFrame(double nowMs, void* /*user*/) {
  Page& page = ThePage();
  if (engine::QuitRequested()) {
    // The menu's quit: what a window's close does, then the page says how to come back.
    page.runtime->Shutdown();
    web::SyncStoredDataWhenChanged();
    web::ShowPageError("The game has ended. Reload the page to play again.");
    return EM_FALSE;
  }
  if (page.held) {
    page.lastFrameMs = -1.0;
    return EM_TRUE;
  }
  FollowCanvasSize(page);
  // A tab in the background gets no frames: the time it was away belongs to no frame.
  const double delta = page.lastFrameMs < 0.0 ? 0.0 : std::min((nowMs - page.lastFrameMs) / 1000.0, 0.25);
  page.lastFrameMs = nowMs;
  web::MeasureFrameStart();
  page.runtime->Frame(delta);
  web::MeasureFrameEnd();
  web::SyncStoredDataWhenChanged();
  return EM_TRUE;
}

int Start(const CommandLine& line) {
  Page& page = ThePage();
  RuntimeOptions options = line.runtime;
  options.dataFolder = kDataFolder;
  options.contentFolder = kContentFolder;
  engine::EventLog::SetEnabled(options.headless);
  page.runtime = std::make_unique<Runtime>(options);
  if (line.safeInsetGiven) page.givenInset = options.safeInset;
  if (!options.headless) {
    std::string error;
    auto renderer = web::WebGlRenderer::CreateForCanvas("#canvas", error);
    if (!renderer) {
      web::ShowPageError("this browser cannot draw the game: " + error);
      return 1;
    }
    page.screen = renderer.get();
    page.runtime->AttachRenderer(std::move(renderer));
    web::ListenForInput(*page.runtime);
    FollowCanvasSize(page);
  } else if (options.screenWidth > 0) {
    page.runtime->SetOutputViewport(engine::FitViewport(options.screenWidth, options.screenHeight, options.safeInset));
  }
  page.runtime->Boot();
  web::ReportRefusedStorage();
  page.target = std::make_unique<PageTarget>(*page.runtime);
  page.hooks = MakeHeadlessHooks(*page.runtime);
  page.session = std::make_unique<ProtocolSession>(*page.target, page.hooks);
  if (!options.headless) emscripten_request_animation_frame_loop(&PlayFrame, nullptr);
  web::AnnounceReady();
  return 0;
}

}  // namespace
}  // namespace pd::app

/// One protocol command line; the reply line (JSON), or "" for a blank line, a comment or `quit`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pindrelle_command(const char* line) {
  pd::app::Page& page = pd::app::ThePage();
  if (!page.session) return R"({"ok":false,"error":"the game has not started"})";
  page.reply = page.session->Handle(line).value_or("");
  if (page.session->QuitAsked()) page.runtime->Shutdown();
  pd::web::SyncStoredDataWhenChanged();
  return page.reply.c_str();
}

/// The page's safe-area inset in CSS pixels (its env(safe-area-inset-*)), from the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_safe_inset(int left, int top, int right, int bottom) {
  const auto side = [](int v) { return std::clamp(v, 0, 8192); };
  pd::app::ThePage().pageInset = {side(left), side(top), side(right), side(bottom)};
}

/// Held (1): the page runs no frames of its own, only the protocol's `step`s, each drawn; the
/// page's input still reaches the game. 0 lets requestAnimationFrame run them again.
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_hold_frames(int held) { pd::app::ThePage().held = held != 0; }

/// Where a world point shows on the canvas, in canvas pixels, through the scene's camera;
/// written to out[0], out[1]. 0 when the scene has no camera.
extern "C" EMSCRIPTEN_KEEPALIVE int pindrelle_world_to_screen(float x, float y, float* out) {
  const pd::Camera* camera = pd::MainCamera();
  if (!camera) return 0;
  const pd::Vec2 screen = camera->WorldToScreen({x, y});
  out[0] = screen.x;
  out[1] = screen.y;
  return 1;
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto line = pd::app::ParseCommandLine(args, error);
  if (!line) {
    pd::web::ShowPageError("the page's address asks for something the game does not know: " + error);
    return 2;
  }
  try {
    if (pd::app::Start(*line) != 0) return 1;
  } catch (const std::exception& e) {
    pd::web::ShowPageError(std::string("the game could not start: ") + e.what());
    return 1;
  }
  // The page lives on after main: frames and commands come from the browser.
  emscripten_exit_with_live_runtime();
  return 0;
}
