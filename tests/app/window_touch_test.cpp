// Touch through the real window: SDL finger events pushed into SDL's queue and pumped by the
// game's own window frame fire Level1's first planned shot exactly as the mouse does, and a
// second finger put down during the drag changes nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Runtime.h"
#include "app/WindowFrame.h"
#include "app/protocol/Commands.h"
#include "app/protocol/HeadlessHooks.h"
#include "app/protocol/ProtocolSession.h"
#include "app/protocol/ProtocolTarget.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "backends/sdl/window/SdlWindow.h"
#include "engine/device/DateTime.h"
#include "support/TempFolder.h"

namespace pd::app {
namespace {

enum class Hand { Mouse, Finger, FingerAndASecond };

nlohmann::json ReadPlan() {
  std::ifstream file(std::string(PINDRELLE_CONTENT_DIR) + "/plans/Level1.json");
  return nlohmann::json::parse(file);
}

// The game in a window on SDL's dummy video driver, each protocol frame one frame of the
// window loop (events pumped from SDL's queue, then the step).
class WindowGame final : public ProtocolTarget {
 public:
  explicit WindowGame(const nlohmann::json& plan) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display needed; a chosen driver is kept
    std::string error;
    window_ = sdl::SdlWindow::Open(sdl::SdlWindowDef{}, error);
    if (!window_) throw std::runtime_error(error);
    RuntimeOptions options;
    options.dataFolder = data_.path;
    options.contentFolder = PINDRELLE_CONTENT_DIR;
    options.seed = plan["seed"].get<std::uint64_t>();
    options.clock = engine::ParseLocalDateTime(plan["clock"].get<std::string>());
    runtime_ = std::make_unique<Runtime>(options);
    auto renderer = sdl::SdlRenderer::CreateForWindow(window_->Handle(), sdl::SdlRendererDef{}, error);
    if (!renderer) throw std::runtime_error(error);
    screen_ = renderer.get();
    runtime_->AttachRenderer(std::move(renderer));
    runtime_->Boot();
    window_->Show(std::nullopt);
    hooks_ = MakeHeadlessHooks(*runtime_);
    session_ = std::make_unique<ProtocolSession>(*this, hooks_);
  }
  ~WindowGame() override { runtime_->Shutdown(); }

  engine::World& World() override { return runtime_->World(); }
  engine::SceneManager& Scenes() override { return runtime_->Scenes(); }
  void Frame() override {
    StepWindowFrame(*runtime_, *window_, *screen_, kFrameSeconds);
    runtime_->Present();
  }
  void Restart() override { runtime_->Restart(); }

  /// Runs a protocol command; its reply's value.
  nlohmann::json Do(const std::string& command) {
    const nlohmann::json reply = nlohmann::json::parse(session_->Handle(command).value_or("{}"));
    if (!reply.value("ok", false)) throw std::runtime_error(command + ": " + reply.dump());
    return reply.value("value", nlohmann::json());
  }
  /// A world point of the level as a whole window pixel.
  SDL_Point Pixel(const nlohmann::json& world) const {
    const Vec2 at = hooks_.worldToScreen({world[0].get<float>(), world[1].get<float>()});
    return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
  }
  /// The window's size in points, that a finger's place is a fraction of.
  SDL_Point Size() const {
    SDL_Point size{};
    SDL_GetWindowSize(window_->Handle(), &size.x, &size.y);
    return size;
  }

 private:
  test_support::TempFolder data_{"pd-window-touch-"};
  std::unique_ptr<sdl::SdlWindow> window_;
  std::unique_ptr<Runtime> runtime_;
  const sdl::SdlRenderer* screen_ = nullptr;
  ProtocolHooks hooks_;
  std::unique_ptr<ProtocolSession> session_;
};

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushFinger(Uint32 type, SDL_FingerID id, SDL_Point at, SDL_Point window) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = static_cast<float>(at.x) / static_cast<float>(window.x);
  e.tfinger.y = static_cast<float>(at.y) / static_cast<float>(window.y);
  e.tfinger.pressure = 1.0f;
  Push(e);
}

void PushMouse(Uint32 type, SDL_Point at) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = at.x;
    e.motion.y = at.y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = at.x;
    e.button.y = at.y;
  }
  Push(e);
}

// Fires the plan's first shot with `hand` in a fresh game, as the plan replay test fires it,
// and lets the ball run out; the level's score. A mouse lands on whole pixels, so the finger
// is put on the same ones.
int FirstShot(Hand hand) {
  const nlohmann::json plan = ReadPlan();
  const nlohmann::json& shot = plan["shots"][0];
  WindowGame game(plan);
  game.Do("load Level1");
  game.Do("set object Tutorial active false");
  const SDL_Point window = game.Size();
  game.Do("step " + std::to_string(shot["wait"].get<int>()));
  const SDL_Point touch = game.Pixel(shot["touch"]);
  const SDL_Point to = game.Pixel(shot["to"]);
  if (hand == Hand::Mouse) {
    PushMouse(SDL_MOUSEBUTTONDOWN, touch);
  } else {
    PushFinger(SDL_FINGERDOWN, 7, touch, window);
  }
  game.Do("step 1");
  if (hand == Hand::Mouse) {
    PushMouse(SDL_MOUSEMOTION, to);
  } else {
    PushFinger(SDL_FINGERMOTION, 7, to, window);
  }
  if (hand == Hand::FingerAndASecond) {
    // A second finger lands elsewhere and wanders while the first still aims; it lifts first.
    PushFinger(SDL_FINGERDOWN, 8, {window.x / 2, window.y / 4}, window);
    PushFinger(SDL_FINGERMOTION, 8, {window.x / 5, window.y / 5}, window);
  }
  game.Do("step " + std::to_string(shot["hold"].get<int>() - 1));
  if (hand == Hand::FingerAndASecond) PushFinger(SDL_FINGERUP, 8, {window.x / 5, window.y / 5}, window);
  if (hand == Hand::Mouse) {
    PushMouse(SDL_MOUSEBUTTONUP, to);
  } else {
    PushFinger(SDL_FINGERUP, 7, to, window);
  }
  game.Do("step 1");
  EXPECT_FALSE(game.Do("get static BallContorller.canYouStartAiming").get<bool>()) << "the shot was not fired";
  game.Do("step 240");
  return game.Do("get static LevelScore.score").get<int>();
}

TEST(WindowTouchTest, FingerEventsThroughTheWindowFireAShotAsTheMouseDoes) {
  const int mouse = FirstShot(Hand::Mouse);
  EXPECT_GT(mouse, 0) << "the planned shot painted nothing";
  EXPECT_EQ(FirstShot(Hand::Finger), mouse);
  EXPECT_EQ(FirstShot(Hand::FingerAndASecond), mouse);
}

}  // namespace
}  // namespace pd::app
