// A window's events as the game's input: the mouse or the first finger is the one finger, a
// second finger or the mouse during a touch is ignored, made-up mouse events from a touch are
// dropped, and the back and full-screen keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/window/EventTranslator.h"

namespace pd::sdl {
namespace {

// Every call the translator makes, one line each.
class RecordedInput final : public WindowInput {
 public:
  void PointerDown(Vec2 at) override { calls.push_back("down " + Point(at)); }
  void PointerMove(Vec2 at) override { calls.push_back("move " + Point(at)); }
  void PointerUp() override { calls.push_back("up"); }
  void Back() override { calls.push_back("back"); }
  void Pause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  std::vector<std::string> calls;

 private:
  static std::string Point(Vec2 at) {
    return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
  }
};

constexpr Vec2 kWindow{1000.0f, 500.0f};

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

std::vector<std::string> Play(const std::vector<SDL_Event>& events) {
  EventTranslator translator;
  RecordedInput input;
  for (const SDL_Event& e : events) translator.Translate(e, kWindow, input);
  return input.calls;
}

using Calls = std::vector<std::string>;

TEST(EventTranslatorTest, AFingerIsTheOneFingerAtItsWindowPoint) {
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.8f),
                  Finger(SDL_FINGERUP, 7, 0.25f, 0.8f)}),
            (Calls{"down 500,250", "move 250,400", "up"}));
}

TEST(EventTranslatorTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
                  Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
                  Finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f), Finger(SDL_FINGERUP, 1, 0.2f, 0.2f),
                  Finger(SDL_FINGERDOWN, 2, 0.3f, 0.3f)}),
            (Calls{"down 100,50", "move 200,100", "up", "down 300,150"}));
}

TEST(EventTranslatorTest, ATouchAndTheMouseAtOnceMakeOneFinger) {
  // The mouse during a touch, and a touch while the mouse button is held, are both ignored.
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), MouseButton(SDL_MOUSEBUTTONDOWN, 900, 400),
                  MouseMotion(800, 300), MouseButton(SDL_MOUSEBUTTONUP, 800, 300), Finger(SDL_FINGERUP, 1, 0.1f, 0.1f),
                  MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f),
                  Finger(SDL_FINGERUP, 2, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, 10, 20)}),
            (Calls{"down 100,50", "up", "down 10,20", "up"}));
}

TEST(EventTranslatorTest, MouseEventsMadeUpFromATouchAreDropped) {
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 500, 250, SDL_TOUCH_MOUSEID),
                  MouseMotion(600, 250, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERUP, 1, 0.6f, 0.5f),
                  MouseButton(SDL_MOUSEBUTTONUP, 600, 250, SDL_TOUCH_MOUSEID)}),
            (Calls{"down 500,250", "up"}));
}

TEST(EventTranslatorTest, TheMouseHoversDragsAndReleases) {
  EXPECT_EQ(Play({MouseMotion(5, 6), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 6), MouseMotion(50, 60),
                  MouseButton(SDL_MOUSEBUTTONUP, 50, 60), MouseButton(SDL_MOUSEBUTTONUP, 50, 60)}),
            (Calls{"move 5,6", "down 5,6", "move 50,60", "up"}));
}

TEST(EventTranslatorTest, BackKeysAndFullScreenKeys) {
  struct Case {
    SDL_Event event;
    WindowRequest request;
    Calls calls;
  };
  const std::vector<Case> cases = {
      {Key(SDLK_ESCAPE), WindowRequest::None, {"back"}},
      {Key(SDLK_BACKSPACE), WindowRequest::None, {"back"}},
      {Key(SDLK_AC_BACK), WindowRequest::None, {"back"}},
      {Key(SDLK_ESCAPE, KMOD_NONE, true), WindowRequest::None, {}},  // a key repeat is no second press
      {Key(SDLK_F11), WindowRequest::ToggleFullScreen, {}},
      {Key(SDLK_RETURN, KMOD_LALT), WindowRequest::ToggleFullScreen, {}},
      {Key(SDLK_KP_ENTER, KMOD_RALT), WindowRequest::ToggleFullScreen, {}},
      {Key(SDLK_RETURN), WindowRequest::None, {}},
      {Key(SDLK_F11, KMOD_NONE, true), WindowRequest::None, {}},
  };
  for (const Case& c : cases) {
    EventTranslator translator;
    RecordedInput input;
    EXPECT_EQ(translator.Translate(c.event, kWindow, input), c.request) << c.event.key.keysym.sym;
    EXPECT_EQ(input.calls, c.calls) << c.event.key.keysym.sym;
  }
}

TEST(EventTranslatorTest, TheWindowsCloseAndFocus) {
  EventTranslator translator;
  RecordedInput input;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translator.Translate(quit, kWindow, input), WindowRequest::Close);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  translator.Translate(focus, kWindow, input);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  translator.Translate(focus, kWindow, input);
  EXPECT_EQ(input.calls, (Calls{"pause", "resume"}));
}

}  // namespace
}  // namespace pd::sdl
