// Input sampling, the UI event system, clicks, layout, drawing and descriptions, on the tiny
// scene tests/data/content/scenes/UiButtons.json.
#include "platform/UI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/ObjectPaths.h"
#include "engine/core/ObjectRecord.h"
#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputSystem.h"
#include "engine/input/NavKeys.h"
#include "engine/render/DrawList.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/CanvasPose.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/UiDescribe.h"
#include "engine/ui/UiDrawing.h"
#include "engine/ui/UiTypes.h"
#include "platform/BackKey.h"
#include "platform/Behaviour.h"
#include "platform/FieldCodecs.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using pd::Vec2;

/// The target of the scene's bindings: counts what the buttons and the scroll bar call.
class UiProbe : public pd::BehaviourOf<UiProbe> {
 public:
  // The binding test searches a warning for "Later UiProbe.Hit", so this name cannot be changed on
  // its own.
  static constexpr const char* kTypeName = "UiProbe";
  int hits = 0;
  // A sum rather than the last argument, so two Add bindings on one button both leave a trace: 5
  // and 2 give 7.
  int added = 0;
  // Every value is kept in call order, so a test can tell how often the scroll bar called and not
  // just where it ended.
  std::vector<float> levels;
  void Hit() { ++hits; }
  void Add(int amount) { added += amount; }
  void SetLevel(float level) { levels.push_back(level); }
  // Makes the operations known by name, which is how a scene's bindings can reach them. The tests
  // read added and levels directly as C++ members, so those two are not described.
  static void Describe(pd::Fields<UiProbe>& f) {
    f.Field("hits", &UiProbe::hits)
        .Operation("Hit", &UiProbe::Hit)
        .Operation("Add", &UiProbe::Add)
        .Operation("SetLevel", &UiProbe::SetLevel);
  }
};

// ---- input sampling ------------------------------------------------------------------------

struct Seen {
  // The three pointer flags of one frame. The defaulted comparison lets a test compare a whole run
  // of frames with a single list.
  bool held, down, released;
  bool operator==(const Seen&) const = default;
};

// Calls Sample() once per frame, as a running game would, and copies the flags out before the next
// call. Sampling consumes queued events, so the number of frames matters to whatever the test
// checks afterwards.
std::vector<Seen> SampleFrames(pd::engine::InputQueue& queue, int frames) {
  std::vector<Seen> out;
  for (int i = 0; i < frames; ++i) {
    const pd::engine::PointerState& s = queue.Sample();
    out.push_back({s.held, s.wentDown, s.released});
  }
  return out;
}

// Down and up can arrive between two frames. The queue must spread them out: the press shows in
// the first sample and the release in the second, because a game that saw both at once, or
// neither, would miss the tap.
TEST(InputQueue, ATapPushedBeforeOneFrameIsNeverLost) {
  pd::engine::InputQueue queue;
  queue.PushPointerDown({10, 20});
  queue.PushPointerUp();
  EXPECT_EQ(SampleFrames(queue, 3),
            (std::vector<Seen>{{true, true, false}, {false, false, true}, {false, false, false}}));
  EXPECT_EQ(queue.State().position, (Vec2{10, 20}));  // kept after the release

  // Two taps in one batch still give two presses and two releases, in order.
  queue.PushPointerDown({1, 1});
  queue.PushPointerUp();
  queue.PushPointerDown({2, 2});
  queue.PushPointerUp();
  // At most one press or release is handed out per frame, so four queued events take four samples.
  EXPECT_EQ(SampleFrames(queue, 4),
            (std::vector<Seen>{{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}}));
  EXPECT_EQ(queue.State().position, (Vec2{2, 2}));
}

TEST(InputQueue, MovesFollowThePointerAndTheBackKeyShowsForOneFrame) {
  pd::engine::InputQueue queue;
  queue.PushPointerDown({0, 0});
  queue.PushPointerMove({5, 6});
  queue.PushBack();
  // A copy, so the checks look at this frame's state and not at whatever a later Sample() leaves
  // in the queue.
  pd::engine::PointerState s = queue.Sample();
  EXPECT_TRUE(s.wentDown && s.held && s.backPressed);
  // A move does not need a frame of its own: it joins the press in the same sample, and the latest
  // position wins.
  EXPECT_EQ(s.position, (Vec2{5, 6}));
  queue.PushPointerDown({7, 8});  // a second down while held is only a move
  s = queue.Sample();
  EXPECT_TRUE(s.held && !s.wentDown && !s.backPressed);
  EXPECT_EQ(s.position, (Vec2{7, 8}));
  queue.PushPointerUp();
  queue.PushPointerUp();  // an up while not held is dropped
  // Two ups were pushed but only one release appears, and the frame after it is idle.
  EXPECT_EQ(SampleFrames(queue, 2), (std::vector<Seen>{{false, false, true}, {false, false, false}}));
}

// ---- the UI on a scene ---------------------------------------------------------------------

class UiTest : public test_support::TestWorld {
 protected:
  // Input is switched on here so that the fixture's input member can be fed with pointer events.
  UiTest() : TestWorld({.input = true}) {}

  // The base sets up the world before the scene is loaded into it. The single frame afterwards
  // lets the layout run, so tests find the grid's children already placed.
  void SetUp() override {
    TestWorld::SetUp();
    LoadScene("UiButtons");
    Frames(1);
  }
  // The UI types and the probe have to be registered before the scene that uses them can be built.
  void RegisterTypes() override {
    pd::engine::RegisterUiTypes();
    pd::RegisterType(pd::TypeOf<UiProbe>());
  }

  pd::SceneObject& At(const std::string& path) { return Find(path); }
  template <class T>
  T& Get(const std::string& path) {
    return Part<T>(path);
  }
  // The probe on the object "Counter", whose counts most tests read. It is looked up on each call,
  // so no reference is held between frames.
  UiProbe& Probe() { return Get<UiProbe>("Counter"); }
  // Tests are written in canvas units, but the queue takes window pixels. Going through the
  // input's own viewport keeps the two in step, whatever window size the fixture uses.
  Vec2 Px(Vec2 canvas) const { return pd::engine::CanvasToScreen(canvas, input.GetViewport()); }
  void Down(Vec2 canvas) { input.PushPointerDown(Px(canvas)); }
  void Move(Vec2 canvas) { input.PushPointerMove(Px(canvas)); }
  /// Down and up at a canvas point, and the two frames they take.
  void Tap(Vec2 canvas) {
    // Both events are queued at once; the first frame sees the press and the second the release,
    // which is when a button fires.
    Down(canvas);
    input.PushPointerUp();
    Frames(2);
  }
};

TEST_F(UiTest, AButtonFiresOnReleaseOverItOnly) {
  Tap({0, 0});
  EXPECT_EQ(Probe().hits, 1);
  Tap({100, 40});  // on the label, which takes no presses: the button's image beneath does
  EXPECT_EQ(Probe().hits, 2);

  Down({0, 0});  // pressed, then dragged off and released elsewhere
  // The frame in between lets the button take the press before the pointer leaves it. Without it
  // the move would merge into the press, which would then start at the new position.
  Frames(1);
  Move({0, 200});
  input.PushPointerUp();
  Frames(2);
  EXPECT_EQ(Probe().hits, 2);

  // The reverse case: a release over a button counts only if the press began on that same button.
  Down({0, 200});  // pressed elsewhere, released over the button
  Frames(1);
  Move({0, 0});
  input.PushPointerUp();
  Frames(2);
  EXPECT_EQ(Probe().hits, 2);
}

TEST_F(UiTest, NothingFiresWhileTheButtonOrItsGroupIsNotInteractable) {
  Tap({0, -200});  // Locked: interactable false
  Tap({0, 300});   // Frozen/Inner: inside a CanvasGroup that is not interactable
  EXPECT_EQ(Probe().hits, 0);

  Down({0, 0});  // Play turns non-interactable while held
  Frames(1);
  // The press was accepted while the button was still interactable, so this shows that the state
  // is checked again at the release.
  Get<pd::Button>("Canvas/Play").interactable = false;
  input.PushPointerUp();
  Frames(1);
  EXPECT_EQ(Probe().hits, 0);
}

TEST_F(UiTest, ABlockingCurtainStopsEveryPressAndTheGameSeesThePointerOverUi) {
  auto& curtain = Get<pd::CanvasGroup>("Curtain/Overlay");
  Down({0, 0});
  Frames(1);
  EXPECT_TRUE(pd::Input::PointerOverUi());
  input.PushPointerUp();
  Frames(1);
  Down({0, 200});  // empty canvas
  Frames(1);
  EXPECT_FALSE(pd::Input::PointerOverUi());
  EXPECT_TRUE(pd::Input::PointerWentDown());
  input.PushPointerUp();
  Frames(1);
  EXPECT_EQ(Probe().hits, 1);

  curtain.blocksRaycasts = true;  // the curtain closes: even a fully transparent overlay blocks
  Tap({0, 0});
  Tap({0, 200});
  EXPECT_EQ(Probe().hits, 1);
  Down({0, 200});
  Frames(1);
  EXPECT_TRUE(pd::Input::PointerOverUi());
  input.PushPointerUp();
  Frames(2);  // a frame without pointer input hit-tests only when asked
  EXPECT_TRUE(pd::Input::PointerOverUi()) << "the pointer rests where the curtain blocks";

  curtain.blocksRaycasts = false;
  Tap({0, 0});
  EXPECT_EQ(Probe().hits, 2);
}

TEST_F(UiTest, TheBackKeyClosesTheTopmostOpenPanelFirstAndReachesTheGameOnlyWithNoneOpen) {
  pd::SceneObject& settings = pd::CreateObject("Settings");
  pd::SceneObject& confirm = pd::CreateObject("Confirm");
  pd::SceneObject& gone = pd::CreateObject("Gone");
  std::vector<std::string> closed;
  const auto closer = [&](pd::SceneObject& panel) {
    return [&closed, &panel] {
      closed.push_back(panel.Name());
      panel.SetActive(false);
    };
  };
  pd::BackKey::Opened(settings, closer(settings));
  pd::BackKey::Opened(confirm, closer(confirm));
  pd::BackKey::Opened(gone, closer(gone));
  gone.SetActive(false);  // closed without saying so: it takes no press
  std::vector<bool> reached;
  for (int press = 0; press < 3; ++press) {
    input.PushBack();
    Frames(1);
    reached.push_back(pd::Input::BackPressed());
  }
  EXPECT_EQ(closed, (std::vector<std::string>{"Confirm", "Settings"}));
  EXPECT_EQ(reached, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(pd::BackKey::AnyOpen());

  // A panel that says it closed takes no press; one opened again moves to the top.
  settings.SetActive(true);
  confirm.SetActive(true);
  pd::BackKey::Opened(settings, closer(settings));
  pd::BackKey::Opened(confirm, closer(confirm));
  pd::BackKey::Opened(settings, closer(settings));
  pd::BackKey::Closed(confirm);
  input.PushBack();
  Frames(1);
  EXPECT_EQ(closed.back(), "Settings");
  EXPECT_FALSE(pd::BackKey::AnyOpen());
}

TEST_F(UiTest, BindingsPassTheirArgumentAndResolveTheirTargetWhenTheyFire) {
  // The log has to be on before the tap, or the warning about the missing target would not be
  // there to drain.
  pd::engine::EventLog::SetEnabled(true);
  Tap({400, 0});  // Add 5, Later.Hit (no such object yet), Add 2
  // 5 + 2 = 7: the binding in the middle has no target, yet the one after it still runs.
  EXPECT_EQ(Probe().added, 7);
  const nlohmann::json events = pd::engine::EventLog::Drain();
  // The warning must name both the target that was not found and the button that wanted it, so
  // that a broken binding can be traced in the scene.
  bool warned = false;
  for (const nlohmann::json& e : events)
    if (e.value("level", "") == "warning" && e.value("text", "").find("Later UiProbe.Hit") != std::string::npos &&
        e.value("text", "").find("Canvas/Add") != std::string::npos)
      warned = true;
  EXPECT_TRUE(warned) << events.dump();

  // The object is created after the scene was loaded and after one failed attempt. The next tap
  // still finds it, so targets are looked up at each firing and a failure is not remembered.
  pd::SceneObject& later = pd::CreateObject("Later");
  auto& laterProbe = later.AddComponent<UiProbe>();
  Tap({400, 0});
  EXPECT_EQ(laterProbe.hits, 1);
  // The second tap adds another 5 + 2, giving 14.
  EXPECT_EQ(Probe().added, 14);

  Tap({-400, 0});  // "." names the button's own object
  EXPECT_EQ(Get<UiProbe>("Canvas/Self").hits, 1);
  EXPECT_EQ(Probe().hits, 0);
}

TEST_F(UiTest, AClickPressesOverTwoFramesAndLooksPressedBetween) {
  // Click() only queues the press and the release. Nothing has fired yet when it returns, and the
  // frames below play the two out.
  const pd::engine::ClickResult result = pd::engine::Click(At("Canvas/Play"));
  ASSERT_TRUE(result) << result.error;
  Frames(1);
  EXPECT_EQ(Probe().hits, 0);
  // Between press and release the button is reported as the one to show pressed; this is what the
  // drawing check below relies on.
  EXPECT_EQ(input.Ui().ShownPressed(), &Get<pd::Button>("Canvas/Play"));
  pd::engine::DrawList list;
  pd::engine::CollectUiDrawing(list);
  ASSERT_FALSE(list.ui.empty());
  // The Play button's image is the first item drawn in this scene, so the front of the list is its
  // rectangle.
  const auto* playRect = std::get_if<pd::engine::UiRectDraw>(&list.ui.front());
  ASSERT_NE(playRect, nullptr);
  const pd::Color green = Get<pd::Image>("Canvas/Play").color;
  // The tint scales the drawn colour only. The image's own colour, read just above, is the
  // untinted base for the comparison.
  EXPECT_NEAR(playRect->color.g, green.g * 0.78f, 1e-5f);  // the pressed tint
  Frames(1);
  EXPECT_EQ(Probe().hits, 1);
  EXPECT_EQ(input.Ui().ShownPressed(), nullptr);
}

TEST_F(UiTest, AClickThatCannotReachItsButtonSaysWhyAndPressesNothing) {
  struct Case {
    const char* path;
    std::function<void()> setUp;
    const char* reason;
  };
  // Each case breaks one condition and names a piece of the message it expects. The canvas reaches
  // 960 units to either side, so a button moved to x = 2000 is completely outside it.
  const std::vector<Case> cases{
      {"Canvas", [] {}, "not found"},
      {"Canvas/Locked", [] {}, "not interactable"},
      {"Canvas/Frozen/Inner", [] {}, "not interactable"},
      {"Canvas/Play", [this] { At("Canvas/Play").SetActive(false); }, "inactive"},
      {"Canvas/Play",
       [this] {
         At("Canvas/Play").GetTransform().SetLocalPosition({2000, 0, 0});
       },
       "off screen"},
      {"Canvas/Play", [this] { Get<pd::CanvasGroup>("Curtain/Overlay").blocksRaycasts = true; },
       "covered by 'Curtain/Overlay'"},
  };
  for (const Case& c : cases) {
    c.setUp();
    const pd::engine::ClickResult result = pd::engine::Click(At(c.path));
    EXPECT_FALSE(result) << c.path;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.path << ": " << result.error;
    // Two frames are enough for a press and release queued by mistake to appear: the release would
    // show in the second one, just where the next line looks.
    Frames(2);
    EXPECT_FALSE(input.Pointer().held || input.Pointer().released) << c.path << " pressed something";
    // All three changes are undone after every case, whichever one was made, so the next case
    // starts from the scene as loaded.
    At("Canvas/Play").SetActive(true);
    At("Canvas/Play").GetTransform().SetLocalPosition({0, 0, 0});
    Get<pd::CanvasGroup>("Curtain/Overlay").blocksRaycasts = false;
  }
  EXPECT_EQ(Probe().hits, 0);
}

TEST_F(UiTest, AGridPlacesItsActiveChildrenInOrderAndSizesThem) {
  // Cells are 100x50 and the steps are 110 and 70, so the gaps are 10 across and 20 down. G2 opens
  // the second row, since the grid has two columns.
  EXPECT_EQ(At("Canvas/Grid/G0").GetTransform().LocalPosition(), (pd::Vec3{0, 0, 0}));
  EXPECT_EQ(At("Canvas/Grid/G1").GetTransform().LocalPosition(), (pd::Vec3{110, 0, 0}));
  EXPECT_EQ(At("Canvas/Grid/G2").GetTransform().LocalPosition(), (pd::Vec3{0, -70, 0}));
  // The grid sets the size of its children as well as their position.
  EXPECT_EQ(Get<pd::UiRect>("Canvas/Grid/G0").size, (Vec2{100, 50}));
  const auto bounds = pd::engine::UiBounds(At("Canvas/Grid/G0"));
  ASSERT_TRUE(bounds);
  // Bounds are in canvas units over all parents: the 100x50 cell is centred at (-600, 400),
  // although its local position is (0, 0).
  EXPECT_EQ(bounds->min, (Vec2{-650, 375}));
  EXPECT_EQ(bounds->max, (Vec2{-550, 425}));

  // Hidden comes between G0 and G1 in child order, so it takes G1's old cell and G2 ends up as the
  // fourth child, at (110, -70). While inactive it took up no cell.
  At("Canvas/Grid/Hidden").SetActive(true);  // it takes its place in child order next frame
  Frames(1);
  EXPECT_EQ(At("Canvas/Grid/Hidden").GetTransform().LocalPosition(), (pd::Vec3{110, 0, 0}));
  EXPECT_EQ(At("Canvas/Grid/G2").GetTransform().LocalPosition(), (pd::Vec3{110, -70, 0}));
}

TEST(GridLayout, CellsFollowTheConstraintAxisAndCorner) {
  pd::GridLayout grid;
  grid.cellSize = {10, 10};
  grid.constraintCount = 2;
  struct Case {
    pd::GridConstraint constraint;
    pd::GridAxis axis;
    pd::GridCorner corner;
    std::vector<Vec2> cells;  // of 5 children
  };
  using enum pd::GridConstraint;
  // The expected cells leave no gaps, so steps are 10 units. Five children in two columns need
  // three rows, so filling downwards puts three in the first column and two in the second. From
  // the lower right corner the cells grow to the left and upwards, which flips both signs.
  const std::vector<Case> cases{
      {FixedColumnCount,
       pd::GridAxis::Horizontal,
       pd::GridCorner::UpperLeft,
       {{0, 0}, {10, 0}, {0, -10}, {10, -10}, {0, -20}}},
      {FixedColumnCount,
       pd::GridAxis::Vertical,
       pd::GridCorner::UpperLeft,
       {{0, 0}, {0, -10}, {0, -20}, {10, 0}, {10, -10}}},
      {FixedRowCount,
       pd::GridAxis::Vertical,
       pd::GridCorner::UpperLeft,
       {{0, 0}, {0, -10}, {10, 0}, {10, -10}, {20, 0}}},
      {FixedRowCount,
       pd::GridAxis::Horizontal,
       pd::GridCorner::LowerRight,
       {{0, 0}, {-10, 0}, {-20, 0}, {0, 10}, {-10, 10}}},
  };
  for (const Case& c : cases) {
    grid.constraint = c.constraint;
    grid.startAxis = c.axis;
    grid.startCorner = c.corner;
    // The total is passed along with the index because the number of rows or columns that is not
    // fixed depends on it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.CellPosition(i, 5), c.cells[static_cast<size_t>(i)]) << i;
  }
}

TEST_F(UiTest, DraggingTheScrollbarSetsItsValueAndCallsItsBinding) {
  auto& volume = Get<pd::Scrollbar>("Canvas/Volume");
  // Track 800 wide at (0, -400); handle 200 long, its centre at x = -300 for value 0.
  Down({-320, -400});  // on the handle, 20 left of its centre: the grip is kept
  Frames(1);
  EXPECT_FLOAT_EQ(volume.value, 0.0f);
  Move({-20, -400});
  Frames(1);
  EXPECT_FLOAT_EQ(volume.value, 0.5f);
  Move({2000, -400});  // past the end: clamped
  input.PushPointerUp();
  Frames(2);
  EXPECT_FLOAT_EQ(volume.value, 1.0f);
  ASSERT_EQ(Probe().levels.size(), 2u);  // the values it took, through window pixels and back
  EXPECT_NEAR(Probe().levels[0], 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(Probe().levels[1], 1.0f);

  Down({-150, -400});  // on the track: the handle's centre jumps under the pointer
  input.PushPointerUp();
  Frames(2);
  EXPECT_FLOAT_EQ(volume.value, 0.25f);

  volume.interactable = false;
  Tap({300, -400});
  EXPECT_FLOAT_EQ(volume.value, 0.25f);
  EXPECT_EQ(Probe().levels.size(), 3u);

  volume.SetValue(std::numeric_limits<float>::quiet_NaN());  // refused: no binding hears a NaN
  EXPECT_FLOAT_EQ(volume.value, 0.25f);
  EXPECT_EQ(Probe().levels.size(), 3u);
}

TEST_F(UiTest, DrawingFollowsCanvasOrderAndGroupAlpha) {
  // Makes the overlay visible at half strength, so its rectangle can be recognised by both its
  // size and its alpha.
  Get<pd::CanvasGroup>("Curtain/Overlay").alpha = 0.5f;
  Get<pd::Image>("Canvas/Grid/G1").fillAmount = 3.0f;  // stored as given, drawn clamped
  Get<pd::Image>("Canvas/Grid/G1").fillMethod = pd::FillMethod::Horizontal;
  // The canvas order is changed at run time and must count in the very next collection. Items are
  // listed from back to front, so the curtain now comes first.
  Get<pd::Canvas>("Canvas").sortingOrder = 20;  // now above the curtain
  pd::engine::DrawList list;
  pd::engine::CollectUiDrawing(list);
  ASSERT_FALSE(list.ui.empty());
  const auto* first = std::get_if<pd::engine::UiRectDraw>(&list.ui.front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size, (Vec2{1920, 1080}));
  // The group's alpha of 0.5 is multiplied into the item's colour when it is drawn.
  EXPECT_FLOAT_EQ(first->color.a, 0.5f);
  bool sawClampedFill = false, sawLabel = false;
  for (const pd::engine::UiDraw& item : list.ui) {
    if (const auto* r = std::get_if<pd::engine::UiRectDraw>(&item); r && r->fill == pd::engine::FillMode::Horizontal)
      sawClampedFill = r->fillAmount == 1.0f;
    if (const auto* t = std::get_if<pd::engine::UiTextDraw>(&item)) sawLabel = t->text == "PLAY";
  }
  EXPECT_TRUE(sawClampedFill);
  EXPECT_TRUE(sawLabel);
  // Clamping happens on the way to the draw list and is not written back to the component.
  EXPECT_FLOAT_EQ(Get<pd::Image>("Canvas/Grid/G1").fillAmount, 3.0f);
}

// ---- the keys: focus and aim -----------------------------------------------------------------

TEST(NavKeyQueue, ATapIsHeldOneFrameAndAHoldLastsUntilItsRelease) {
  using pd::engine::NavKey;
  pd::engine::NavKeyQueue keys;
  keys.Push(NavKey::Left, true);
  keys.Push(NavKey::Left, false);
  keys.Push(NavKey::Up, true);
  std::vector<std::string> frames;
  for (int i = 0; i < 3; ++i) {
    const pd::engine::NavKeyState& s = keys.Sample();
    frames.push_back(std::string(s.Held(NavKey::Left) ? "L" : "-") + (s.Pressed(NavKey::Left) ? "!" : "") +
                     (s.Held(NavKey::Up) ? "U" : "-") + (s.Pressed(NavKey::Up) ? "!" : ""));
  }
  // The up key waits behind the tap's release; then it is held until let go.
  EXPECT_EQ(frames, (std::vector<std::string>{"L!-", "-U!", "-U"}));
  keys.Push(NavKey::Up, true);  // a second down while held is no second press
  keys.PushStick({2.0f, std::nanf("")});
  EXPECT_FALSE(keys.Sample().Pressed(NavKey::Up));
  EXPECT_EQ(keys.State().stick, (Vec2{1.0f, 0.0f}));
  keys.Reset();
  EXPECT_FALSE(keys.Sample().Held(NavKey::Up));
}

class UiFocusTest : public UiTest {
 protected:
  void Tap(pd::engine::NavKey key) {
    input.PushKey(key, true);
    input.PushKey(key, false);
    Frames(2);
  }
  std::string Focused() const {
    const pd::Button* button = input.Focus().Focused();
    return button ? pd::engine::PathOf(button->Object()) : "none";
  }
};

TEST_F(UiFocusTest, TabAndTheArrowsMoveAVisibleFocusOverTheButtonsAClickCouldReach) {
  using pd::engine::NavKey;
  EXPECT_EQ(Focused(), "none");  // hidden until a key moves it
  std::vector<std::string> seen;
  for (NavKey key : {NavKey::Tab, NavKey::Tab, NavKey::Tab, NavKey::Tab, NavKey::TabBack, NavKey::Right, NavKey::Right,
                     NavKey::Right, NavKey::Left, NavKey::Up}) {
    Tap(key);
    seen.push_back(Focused());
  }
  // Tree order, never the locked button or the one in a frozen group; the arrows go to the
  // nearest button their way and stay put at the edge.
  EXPECT_EQ(seen, (std::vector<std::string>{"Canvas/Play", "Canvas/Add", "Canvas/Self", "Canvas/Play", "Canvas/Self",
                                            "Canvas/Play", "Canvas/Add", "Canvas/Add", "Canvas/Play", "Canvas/Play"}));
  Tap(NavKey::Confirm);
  EXPECT_EQ(Probe().hits, 1);  // Enter pressed Play, as a click would

  // The ring is drawn last, around the focused button.
  pd::engine::DrawList list;
  pd::engine::CollectUiDrawing(list);
  const auto* ring = std::get_if<pd::engine::UiRectDraw>(&list.ui.back());
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->center, (Vec2{0, 0}));
  EXPECT_GT(ring->size.x, 300.0f);
  EXPECT_GT(ring->outlineWidth, 0.0f);

  Down({0, 200});  // the pointer hides it
  input.PushPointerUp();
  Frames(2);
  EXPECT_EQ(Focused(), "none");

  Tap(NavKey::Right);  // the first key shows the focus where it was; the next moves it
  EXPECT_EQ(Focused(), "Canvas/Play");
  Tap(NavKey::Right);
  EXPECT_EQ(Focused(), "Canvas/Add");
  At("Canvas/Add").SetActive(false);  // the focused button goes: the focus moves to the first there is
  Frames(1);
  EXPECT_EQ(Focused(), "Canvas/Play");
  Get<pd::CanvasGroup>("Curtain/Overlay").blocksRaycasts = true;  // a curtain covers every button
  Frames(1);
  EXPECT_EQ(Focused(), "none");
  Tap(NavKey::Tab);
  EXPECT_EQ(Focused(), "none");
  Tap(NavKey::Confirm);
  EXPECT_EQ(Probe().hits, 1);
}

TEST_F(UiFocusTest, WhileTheGameOpensTheAimTheArrowsAimAndEnterShootsUnlessTheFocusShows) {
  using pd::engine::NavKey;
  input.OpenAim();  // the game opens the aim every frame; the keys aim in the frame after
  input.PushKey(NavKey::Left, true);
  input.PushKey(NavKey::Up, true);
  Frames(1);
  EXPECT_EQ(pd::Input::AimAxes(), (Vec2{-0.70710677f, 0.70710677f}));
  EXPECT_EQ(Focused(), "none");  // the arrows moved no focus
  input.PushKey(NavKey::Left, false);
  input.PushKey(NavKey::Up, false);
  input.PushStick({0.5f, 0.0f});
  input.PushKey(NavKey::Confirm, true);
  input.OpenAim();
  Frames(1);
  EXPECT_EQ(pd::Input::AimAxes(), (Vec2{0.5f, 0.0f}));
  EXPECT_TRUE(pd::Input::ShootPressed());
  input.PushKey(NavKey::Confirm, false);
  input.PushStick({0.0f, 0.0f});

  input.OpenAim();
  input.PushKey(NavKey::Tab, true);  // Tab shows the focus even while aiming; Enter presses it then
  input.PushKey(NavKey::Tab, false);
  Frames(2);
  EXPECT_EQ(Focused(), "Canvas/Play");
  input.OpenAim();
  input.PushKey(NavKey::Confirm, true);
  Frames(1);
  EXPECT_FALSE(pd::Input::ShootPressed());
  EXPECT_EQ(Probe().hits, 1);
  input.PushKey(NavKey::Confirm, false);
  input.PushKey(NavKey::Shoot, true);  // Space shoots all the same
  input.OpenAim();
  Frames(1);
  EXPECT_TRUE(pd::Input::ShootPressed());

  Frames(1);  // the game stopped opening the aim: nothing aims, Space presses the focus
  input.PushKey(NavKey::Shoot, false);
  input.PushKey(NavKey::Shoot, true);
  input.PushKey(NavKey::Right, true);
  Frames(1);
  EXPECT_EQ(pd::Input::AimAxes(), (Vec2{0.0f, 0.0f}));
  EXPECT_FALSE(pd::Input::ShootPressed());
  EXPECT_EQ(Focused(), "Canvas/Add");
  EXPECT_EQ(Probe().added, 7);
}

TEST_F(UiTest, DescriptionsListThePresentUiKeys) {
  const nlohmann::json play = pd::engine::DescribeUi(At("Canvas/Play"));
  EXPECT_EQ(play["interactable"], true);
  // The four numbers are left, bottom, right and top in canvas units: a 300x100 button centred on
  // the canvas.
  EXPECT_EQ(play["bounds"], nlohmann::json::parse("[-150, -50, 150, 50]"));
  EXPECT_TRUE(play.contains("color") && play.contains("fillAmount"));
  // An object describes its own components only. The button's caption belongs to its child Label,
  // which is described separately below.
  EXPECT_FALSE(play.contains("text"));
  const nlohmann::json label = pd::engine::DescribeUi(At("Canvas/Play/Label"));
  EXPECT_EQ(label["text"], "PLAY");
  EXPECT_EQ(label["fontSize"], 48.0);
  EXPECT_EQ(pd::engine::DescribeUi(At("Canvas/Volume"))["value"], 0.0);
  // An object without UI parts gives an empty object rather than null, so callers can merge or
  // search the result without a special case.
  EXPECT_EQ(pd::engine::DescribeUi(At("Counter")), nlohmann::json::object());
}

TEST(CanvasRect, ScaledAndRotatedParentsPlaceAndHitTheirChildren) {
  pd::engine::StoredObject stored("Parent");
  pd::SceneObject& parent = stored.object;
  parent.GetTransform().SetLocalPosition({100, 0, 0});
  parent.GetTransform().SetLocalRotation(90);
  parent.GetTransform().SetLocalScale({2, 2, 1});
  pd::engine::StoredObject storedChild("Child");
  pd::SceneObject& child = storedChild.object;
  child.GetTransform().SetLocalPosition({10, 0, 0});
  const pd::engine::CanvasPose pose = pd::engine::CanvasPose{}.Child(parent.GetTransform()).Child(child.GetTransform());
  EXPECT_NEAR(pose.position.x, 100, 1e-4);
  EXPECT_NEAR(pose.position.y, 20, 1e-4);
  const pd::engine::CanvasRect rect{pose, {40, 10}};  // 80 × 20 scaled, turned upright: 20 wide, 80 tall
  EXPECT_TRUE(rect.Contains({100, 55}));
  EXPECT_FALSE(rect.Contains({125, 20}));
  const pd::engine::CanvasBox box = rect.Bounds();
  EXPECT_NEAR(box.min.x, 90, 1e-3);
  EXPECT_NEAR(box.max.y, 60, 1e-3);
}

}  // namespace
