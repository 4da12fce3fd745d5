// A window's events as the game's input: the mouse or the first finger is the one finger, a
// second finger or the mouse during a touch is ignored, made-up mouse events from a touch are
// dropped, the back and full-screen keys, the game's keys and a game controller's buttons and
// left stick.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/window/EventTranslator.h"
#include "backends/sdl/window/GameControllers.h"
#include "backends/sdl/window/SdlWindow.h"

namespace pd::sdl {
namespace {

// Turns SDL events into text lines by way of EventTranslator and compares them with the calls the
// game should get. The helpers below fill zeroed events with the fields a case needs, Play runs a
// list of them through one translator, and RecordedInput writes down each call. The translator
// remembers which pointer is down and where the stick rests, so the order within a list matters,
// while each list starts afresh. Two later tests use a virtual controller and SDL's real queue,
// one of them through a whole window.
constexpr const char* kKeyNames[] = {"left",    "right", "up",   "down",       "tab",        "tab-back",
                                     "confirm", "shoot", "back", "slide-left", "slide-right"};

// Every call the translator makes, one line each.
class RecordedInput final : public engine::DeviceInput {
 public:
  void PointerDown(Vec2 at) override { calls.push_back("down " + Point(at)); }
  void PointerMove(Vec2 at) override { calls.push_back("move " + Point(at)); }
  void PointerUp() override { calls.push_back("up"); }
  void Back() override { calls.push_back("back"); }
  void Key(engine::NavKey key, bool down) override {
    // Uses the key's number as an index, so kKeyNames must stay in the order of NavKey and cover
    // each of its values.
    calls.push_back(std::string(kKeyNames[static_cast<int>(key)]) + (down ? " down" : " up"));
  }
  void Stick(Vec2 axes) override {
    char text[48];
    // Two decimals hide small rounding differences, but a negative zero would print as -0.00 and
    // not match 0.00.
    std::snprintf(text, sizeof text, "stick %.2f,%.2f", static_cast<double>(axes.x), static_cast<double>(axes.y));
    calls.push_back(text);
  }
  void Pause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  std::vector<std::string> calls;

 private:
  static std::string Point(Vec2 at) {
    // Drops the fraction, so cases should use positions that come out at whole points.
    return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
  }
};

// The sides differ, so mixing up width and height would show: a finger at (0.5, 0.5) is at
// 500,250.
constexpr Vec2 kWindow{1000.0f, 500.0f};

// Touch positions are fractions of the window from 0 to 1, unlike the mouse helpers below, which
// take window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A `which` of 0 stands for a real mouse here; SDL_TOUCH_MOUSEID marks an event that SDL made from
// a touch.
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

// `mod` holds the modifiers at the moment of this event, so a press and its release can differ in
// them.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

std::vector<std::string> Play(const std::vector<SDL_Event>& events) {
  // New for each list, so no held finger or stick position leaks from one expectation into the
  // next.
  EventTranslator translator;
  RecordedInput input;
  for (const SDL_Event& e : events) translator.Translate(e, kWindow, input);
  return input.calls;
}

using Calls = std::vector<std::string>;

// The motion ends at 0.25 x 1000 = 250 and 0.8 x 500 = 400. The id 7 shows that the first finger
// need not have a particular number.
TEST(EventTranslatorTest, AFingerIsTheOneFingerAtItsWindowPoint) {
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.8f),
                  Finger(SDL_FINGERUP, 7, 0.25f, 0.8f)}),
            (Calls{"down 500,250", "move 250,400", "up"}));
}

// Finger 2 presses, moves and lifts without a trace while finger 1 is down. Its new press after
// finger 1 has lifted counts, at 300,150.
TEST(EventTranslatorTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
                  Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
                  Finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f), Finger(SDL_FINGERUP, 1, 0.2f, 0.2f),
                  Finger(SDL_FINGERDOWN, 2, 0.3f, 0.3f)}),
            (Calls{"down 100,50", "move 200,100", "up", "down 300,150"}));
}

// An ignored pointer's release has to be ignored as well, or it would end the other one's drag:
// there is one "up" for each "down".
TEST(EventTranslatorTest, ATouchAndTheMouseAtOnceMakeOneFinger) {
  // The mouse during a touch, and a touch while the mouse button is held, are both ignored.
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), MouseButton(SDL_MOUSEBUTTONDOWN, 900, 400),
                  MouseMotion(800, 300), MouseButton(SDL_MOUSEBUTTONUP, 800, 300), Finger(SDL_FINGERUP, 1, 0.1f, 0.1f),
                  MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f),
                  Finger(SDL_FINGERUP, 2, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, 10, 20)}),
            (Calls{"down 100,50", "up", "down 10,20", "up"}));
}

// SDL can report a touch a second time as mouse events. Without the check on their id, a single
// tap could reach the game twice.
TEST(EventTranslatorTest, MouseEventsMadeUpFromATouchAreDropped) {
  EXPECT_EQ(Play({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 500, 250, SDL_TOUCH_MOUSEID),
                  MouseMotion(600, 250, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERUP, 1, 0.6f, 0.5f),
                  MouseButton(SDL_MOUSEBUTTONUP, 600, 250, SDL_TOUCH_MOUSEID)}),
            (Calls{"down 500,250", "up"}));
}

// Moves are passed on with no button held, which is the hover. The second release has no press
// before it and gives no second "up".
TEST(EventTranslatorTest, TheMouseHoversDragsAndReleases) {
  EXPECT_EQ(Play({MouseMotion(5, 6), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 6), MouseMotion(50, 60),
                  MouseButton(SDL_MOUSEBUTTONUP, 50, 60), MouseButton(SDL_MOUSEBUTTONUP, 50, 60)}),
            (Calls{"move 5,6", "down 5,6", "move 50,60", "up"}));
}

TEST(EventTranslatorTest, BackKeysAndFullScreenKeys) {
  // `request` is what Translate returns to the window, and `calls` is what reaches the game; a
  // full-screen key must show up in the first alone.
  struct Case {
    SDL_Event event;
    WindowRequest request;
    Calls calls;
  };
  // Enter has two meanings: with either Alt key it toggles full screen, and without one it is the
  // game's confirm. The repeated F11 asks for nothing, or holding the key would flip the window
  // back and forth.
  const std::vector<Case> cases = {
      {Key(SDLK_ESCAPE), WindowRequest::None, {"back"}},
      {Key(SDLK_BACKSPACE), WindowRequest::None, {"back"}},
      {Key(SDLK_AC_BACK), WindowRequest::None, {"back"}},
      {Key(SDLK_ESCAPE, KMOD_NONE, true), WindowRequest::None, {}},  // a key repeat is no second press
      {Key(SDLK_F11), WindowRequest::ToggleFullScreen, {}},
      {Key(SDLK_RETURN, KMOD_LALT), WindowRequest::ToggleFullScreen, {}},
      {Key(SDLK_KP_ENTER, KMOD_RALT), WindowRequest::ToggleFullScreen, {}},
      {Key(SDLK_RETURN), WindowRequest::None, {"confirm down"}},
      {Key(SDLK_F11, KMOD_NONE, true), WindowRequest::None, {}},
  };
  // A fresh translator for each case, so a key that is never released cannot affect the next one.
  for (const Case& c : cases) {
    EventTranslator translator;
    RecordedInput input;
    EXPECT_EQ(translator.Translate(c.event, kWindow, input), c.request) << c.event.key.keysym.sym;
    EXPECT_EQ(input.calls, c.calls) << c.event.key.keysym.sym;
  }
}

// The modifiers are those at the release; by default Shift is no longer held, whatever the press
// had.
SDL_Event KeyUp(SDL_Keycode key, Uint16 mod = KMOD_NONE) { return Key(key, mod, false, SDL_KEYUP); }

SDL_Event PadButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

// SDL's axis values run from -32768 to 32767, with up as negative on the vertical axis.
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Releasing an arrow lets go of both its plain and its slide meaning, because Shift may have
// changed since the press. The repeat of Left adds nothing, and the letter A has no meaning here.
TEST(EventTranslatorTest, TheGamesKeysGoDownAndUp) {
  EXPECT_EQ(Play({Key(SDLK_LEFT), Key(SDLK_LEFT, KMOD_NONE, true), KeyUp(SDLK_LEFT), Key(SDLK_RIGHT), KeyUp(SDLK_RIGHT),
                  Key(SDLK_UP), KeyUp(SDLK_UP), Key(SDLK_DOWN), KeyUp(SDLK_DOWN), Key(SDLK_SPACE), KeyUp(SDLK_SPACE),
                  Key(SDLK_KP_ENTER), KeyUp(SDLK_KP_ENTER), Key(SDLK_a), KeyUp(SDLK_a)}),
            (Calls{"left down", "slide-left up", "left up", "right down", "slide-right up", "right up", "up down",
                   "up up", "down down", "down up", "shoot down", "shoot up", "confirm down", "confirm up"}));
}

// Of the two releases, the meaning that does not fit the present Shift state comes first. So a
// plain release of Left gives "slide-left up" and then "left up", and with Shift held Right gives
// them the other way round.
TEST(EventTranslatorTest, ShiftTurnsTabBackAndSlidesWithTheArrowsAndAltEnterIsNoEnter) {
  // Shift let go before the key: its release lets go of both meanings.
  EXPECT_EQ(Play({Key(SDLK_TAB), KeyUp(SDLK_TAB), Key(SDLK_TAB, KMOD_LSHIFT), KeyUp(SDLK_TAB)}),
            (Calls{"tab down", "tab-back up", "tab up", "tab-back down", "tab-back up", "tab up"}));
  EXPECT_EQ(Play({Key(SDLK_LEFT, KMOD_RSHIFT), KeyUp(SDLK_LEFT), Key(SDLK_RIGHT, KMOD_LSHIFT),
                  KeyUp(SDLK_RIGHT, KMOD_LSHIFT)}),
            (Calls{"slide-left down", "slide-left up", "left up", "slide-right down", "right up", "slide-right up"}));
  // With Alt held, Enter makes no confirm. Back is a single call on the press, so the release of
  // Escape adds nothing.
  EXPECT_EQ(Play({Key(SDLK_RETURN, KMOD_LALT), Key(SDLK_ESCAPE), KeyUp(SDLK_ESCAPE)}), (Calls{"back"}));
}

TEST(EventTranslatorTest, ControllerButtons) {
  // Fourteen events make eleven calls: the release of B, the X button and the press of the left
  // stick give none. Start acts as back, and the Back button as tab.
  EXPECT_EQ(
      Play({PadButton(SDL_CONTROLLER_BUTTON_A, true), PadButton(SDL_CONTROLLER_BUTTON_A, false),
            PadButton(SDL_CONTROLLER_BUTTON_B, true), PadButton(SDL_CONTROLLER_BUTTON_B, false),
            PadButton(SDL_CONTROLLER_BUTTON_START, true), PadButton(SDL_CONTROLLER_BUTTON_BACK, true),
            PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true),
            PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true), PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false),
            PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false),
            PadButton(SDL_CONTROLLER_BUTTON_X, true), PadButton(SDL_CONTROLLER_BUTTON_LEFTSTICK, true)}),
      (Calls{"confirm down", "confirm up", "back", "back", "tab down", "left down", "right down", "up down", "down up",
             "slide-left down", "slide-right up"}));
}

TEST(EventTranslatorTest, TheLeftStickPastItsDeadZoneWithYUp) {
  EXPECT_EQ(Play({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 4000),    // inside the dead zone: still at rest
                  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767),   // full right
                  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768),  // full up
                  PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767),  // the right stick aims nothing
                  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -20479),  // half way past the dead zone, left
                  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 100)}),   // back to rest
            (Calls{"stick 1.00,0.00", "stick 1.00,1.00", "stick -0.50,1.00", "stick -0.50,0.00"}));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // The removal brings the stick back to rest, since an unplugged controller sends no last axis
  // event. The second removal finds it at rest and makes no call.
  EXPECT_EQ(Play({PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767), removed, removed}),
            (Calls{"stick 0.00,-1.00", "stick 0.00,0.00"}));
}

// SDL's own virtual controller, plugged in, pressed and pulled out: the window's controllers
// open it when SDL announces it, and its real events reach the game through the translator.
TEST(EventTranslatorTest, AVirtualControllerIsOpenedAndItsButtonsAndStickReachTheGame) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    // Lives in an inner block so that it is destroyed before SDL_Quit below.
    GameControllers controllers;
    EventTranslator translator;
    RecordedInput input;
    const auto pump = [&] {
      // Virtual buttons and axes are just stored when set; this turns the stored state into events
      // in SDL's queue.
      SDL_JoystickUpdate();
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        // Comes before the translator because it opens a newly announced controller, and SDL sends
        // button and axis events for opened controllers only.
        controllers.Handle(event);
        translator.Translate(event, kWindow, input);
      }
    };
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, needed to set the virtual buttons; the game's side opens the
    // controller separately.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    // Delivers the announcement, so the controller is open before the first button is pressed.
    pump();
    EXPECT_EQ(controllers.Count(), 1u);
    for (const auto& [button, down] : std::vector<std::pair<int, Uint8>>{{SDL_CONTROLLER_BUTTON_A, 1},
                                                                         {SDL_CONTROLLER_BUTTON_A, 0},
                                                                         {SDL_CONTROLLER_BUTTON_B, 1},
                                                                         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1},
                                                                         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0}}) {
      SDL_JoystickSetVirtualButton(joystick, button, down);
      // Pumped after each change, because an update sees just the latest state: a press and
      // release between two updates would vanish.
      pump();
    }
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pump();
    // B is pressed and not released, yet gives its one "back". The axis at its lowest value,
    // -32768, comes out as exactly -1.
    EXPECT_EQ(input.calls, (Calls{"confirm down", "confirm up", "back", "right down", "right up", "stick -1.00,0.00"}));
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    // The removal reaches both listeners through the queue, so neither the count nor the stick
    // changes before this.
    pump();
    EXPECT_EQ(controllers.Count(), 0u);
    EXPECT_EQ(input.calls.back(), "stick 0.00,0.00");  // pulled out mid-aim: the stick rests
  }
  SDL_Quit();
}

// The window itself (on SDL's offscreen video driver) pumps a virtual controller's events and
// keys pushed into SDL's queue through to the game.
TEST(EventTranslatorTest, TheWindowPumpsAControllerAndKeysToTheGame) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  // Keeps the text, since setenv may make the pointer useless; after that `before` serves just to
  // tell whether the variable was set.
  const std::string driverBefore = before ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The offscreen window never has the keyboard's focus; SDL drops controller events then.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  std::string error;
  const std::unique_ptr<SdlWindow> window = SdlWindow::Open(SdlWindowDef{}, error);
  ASSERT_NE(window, nullptr) << error;
  RecordedInput input;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  // This first pump has to come before the button is set, as a controller that is not open yet
  // sends no button events.
  EXPECT_TRUE(window->PumpEvents(input));  // the controller is announced and opened
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  // Puts the button's event in the queue ahead of the Tab pushed below, which fixes the order
  // expected at the end.
  SDL_JoystickUpdate();
  SDL_Event tab = Key(SDLK_TAB);
  // SDL copies the event into its queue, so a local one is enough.
  SDL_PushEvent(&tab);
  EXPECT_TRUE(window->PumpEvents(input));
  EXPECT_EQ(input.calls, (Calls{"down down", "tab down"}));
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  // Hints belong to the whole process, so this one is reset for the tests that follow.
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  // Restores a set variable, even an empty one, and removes one that was not set.
  if (before) {
    setenv("SDL_VIDEODRIVER", driverBefore.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}

TEST(EventTranslatorTest, TheWindowsCloseAndFocus) {
  EventTranslator translator;
  RecordedInput input;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Closing is a request to the window and makes no call on the game's input, so the list at the
  // end holds just the two focus changes.
  EXPECT_EQ(translator.Translate(quit, kWindow, input), WindowRequest::Close);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  // The type says only that it is a window event; this field tells which. The same event is used
  // again with just this field changed.
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  translator.Translate(focus, kWindow, input);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  translator.Translate(focus, kWindow, input);
  EXPECT_EQ(input.calls, (Calls{"pause", "resume"}));
}

}  // namespace
}  // namespace pd::sdl
