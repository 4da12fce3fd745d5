// Animation state machines: triggers and Play move between states, clips key position, scale,
// rotation, colour, alpha and activity on the animator's object and its children.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "platform/Animator.h"
#include "platform/FieldCodecs.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using pd::Color;
using pd::Vec3;

using test_support::kFrame;

using pd::CanvasGroup;
using pd::Image;

// Runs every test on the AnimStage scene with the animation system switched on. The helpers look
// objects up by path and dereference the component they find, so a path must name an object that
// has it.
class AnimationTest : public test_support::TestWorld {
 protected:
  AnimationTest() : TestWorld({.animation = true}) {}

  void SetUp() override {
    // The base set-up comes first, since loading the scene needs the world it prepares.
    TestWorld::SetUp();
    LoadScene("AnimStage");
  }
  void RegisterTypes() override {
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterUiTypes();
  }
  pd::SceneObject& Object(const char* path) { return Find(path); }
  pd::Animator& AnimatorOf(const char* path) { return *Object(path).GetComponent<pd::Animator>(); }
  Color SpriteColor(const char* path) { return Object(path).GetComponent<pd::SpriteRenderer>()->color; }
};

TEST_F(AnimationTest, ATriggerMovesTheStateMachineAndItsClipKeysPositionColourAndActivity) {
  pd::Animator& panel = AnimatorOf("Panel");
  pd::SceneObject& badge = Object("Panel/Badge");
  // The default state's clip writes its values only when a frame advances the animator, so one
  // frame runs before the badge is checked.
  Frames(1);
  EXPECT_EQ(panel.CurrentState(), "Hidden");
  EXPECT_FALSE(badge.ActiveSelf());  // the default state's clip hides it

  // SetTrigger only notes the request; the state changes in the next frame's advance.
  panel.SetTrigger("ShowPanel");
  Frames(1);
  EXPECT_EQ(panel.CurrentState(), "Shown");
  // The frame that took the trigger counts too: 1 + 14 = 15 frames of 1/60 s. x runs from 2000 to
  // 0 over the clip, so half way is 1000.
  Frames(14);  // 0.25 s into a 0.5 s clip: half way
  const Vec3 half = Object("Panel").GetTransform().LocalPosition();
  EXPECT_NEAR(half.x, 1000, 1);
  EXPECT_TRUE(badge.ActiveSelf());                                       // constant key at 0.25 s
  EXPECT_TRUE(pd::SameColor(SpriteColor("Panel/Badge"), {0, 0, 1, 1}));  // constant: still the first key
  // Half way from white (1, 1, 1) to red (1, 0, 0), green has dropped to 0.5 while red has not
  // moved.
  const Color mid = SpriteColor("Panel");
  EXPECT_NEAR(mid.g, 0.5, 0.02);  // white to red
  EXPECT_NEAR(mid.r, 1, 1e-6);

  // 15 + 15 = 30 frames, the full 0.5 s. The transition out has not been taken yet, so the last
  // keys can be read before the pulse starts.
  Frames(15);  // the clip's end: its last keys hold
  EXPECT_NEAR(Object("Panel").GetTransform().LocalPosition().x, 0, 1e-4);
  EXPECT_TRUE(pd::SameColor(SpriteColor("Panel"), {1, 0, 0, 1}));
  EXPECT_TRUE(pd::SameColor(SpriteColor("Panel/Badge"), {0, 1, 0, 1}));

  Frames(1);  // the exit-time transition chains into the looping pulse
  EXPECT_EQ(panel.CurrentState(), "Pulsing");
  // The pulse peaks at scale 2 half a second into its loop, and a loop lasts 60 frames, so 60
  // frames later it is at the peak again. The tolerance covers being a frame off it.
  Frames(30);
  EXPECT_NEAR(Object("Panel").GetTransform().LocalScale().x, 2, 0.05);
  Frames(60);  // one more loop: back at the peak
  EXPECT_NEAR(Object("Panel").GetTransform().LocalScale().x, 2, 0.05);
  EXPECT_FLOAT_EQ(Object("Panel").GetTransform().LocalScale().z, 1);  // [x, y] keys leave z alone

  panel.SetTrigger("HidePanel");  // from any state
  Frames(1);
  EXPECT_EQ(panel.CurrentState(), "Hidden");
  // The hiding clip is applied in the same frame as the change of state, so the panel is back at
  // 2000 at once.
  EXPECT_FLOAT_EQ(Object("Panel").GetTransform().LocalPosition().x, 2000);
  EXPECT_FALSE(badge.ActiveSelf());
}

TEST_F(AnimationTest, PlayJumpsToAStateByNameAndAlphaKeysTheColoursAlpha) {
  pd::Animator& panel = AnimatorOf("Panel");
  Frames(1);
  panel.Play("Fading");
  // Unlike a trigger, Play changes the state inside the call, with no frame between.
  EXPECT_EQ(panel.CurrentState(), "Fading");
  // Six frames are 0.1 s and leave alpha at 0.5, so the fade takes about 12 frames; the ten that
  // follow run past its end.
  Frames(6);
  EXPECT_NEAR(SpriteColor("Panel").a, 0.5, 0.01);
  Frames(10);
  EXPECT_FLOAT_EQ(SpriteColor("Panel").a, 0);
  EXPECT_FLOAT_EQ(SpriteColor("Panel").r, 1);  // only the alpha is keyed

  // A clip that does not loop lets go once played: the game's own colour then stays.
  Object("Panel").GetComponent<pd::SpriteRenderer>()->color = {0, 1, 0, 1};
  // Were the finished clip still writing its last key, it would pull alpha back to 0 in these
  // frames.
  Frames(2);
  EXPECT_EQ(SpriteColor("Panel"), (Color{0, 1, 0, 1}));

  // Switched on only now, so that the one event counted below is the warning from Play.
  pd::engine::EventLog::SetEnabled(true);
  panel.Play("Nowhere");  // an unknown state: a warning, and the state stays
  EXPECT_EQ(panel.CurrentState(), "Fading");
  EXPECT_EQ(pd::engine::EventLog::Drain().size(), 1u);
}

TEST_F(AnimationTest, TriggersAreConsumedOrDroppedInTheAdvanceAndUnknownOnesAreIgnored) {
  pd::Animator& panel = AnimatorOf("Panel");
  Frames(1);
  panel.SetTrigger("Fade");  // no transition from Hidden takes it: dropped this frame
  Frames(1);
  EXPECT_EQ(panel.CurrentState(), "Hidden");
  panel.SetTrigger("ShowPanel");
  // One frame takes the trigger, the 0.5 s clip fills 30 in all, and the 31st moves on to Pulsing;
  // 32 leaves one to spare. A Fade still waiting would have led away from Pulsing.
  Frames(32);
  EXPECT_EQ(panel.CurrentState(), "Pulsing");  // the old Fade did not wait for it

  panel.SetTrigger("Fade");
  // Pulsing does accept Fade, as the call further down shows, so without the reset the next frame
  // would end in Fading.
  panel.ResetTrigger("Fade");  // taken back before the advance
  Frames(1);
  EXPECT_EQ(panel.CurrentState(), "Pulsing");

  pd::engine::EventLog::SetEnabled(true);
  // Set twice before a single frame, to show that the repeat adds no second line to the log.
  panel.SetTrigger("NoSuchTrigger");
  panel.SetTrigger("NoSuchTrigger");
  Frames(1);
  EXPECT_EQ(panel.CurrentState(), "Pulsing");
  const auto events = pd::engine::EventLog::Drain();
  ASSERT_EQ(events.size(), 1u);  // one info line per name
  EXPECT_EQ(events[0]["level"], "info");
  EXPECT_NE(events[0]["text"].get<std::string>().find("NoSuchTrigger"), std::string::npos);

  // The operations a button or the protocol's `call` reaches.
  const pd::ComponentType& type = pd::TypeOf<pd::Animator>();
  // Operations are found by name and take their argument as text. They keep the timing of the
  // direct calls: SetTrigger needs a frame, Play acts at once.
  type.FindOperation("SetTrigger")->invoke(panel, "Fade");
  Frames(1);
  EXPECT_EQ(panel.CurrentState(), "Fading");
  type.FindOperation("Play")->invoke(panel, "Shown");
  EXPECT_EQ(panel.CurrentState(), "Shown");
}

TEST_F(AnimationTest, ARealTimeAnimatorRunsWhileGameTimeStandsStill) {
  pd::Animator& menu = AnimatorOf("Menu");
  menu.SetTrigger("OpenMenu");
  // Stopped before any frame runs, so no game time has passed for Clock when it is checked at
  // rotation 0.
  pd::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(menu.CurrentState(), "Open");
  EXPECT_NEAR(Object("Menu").GetTransform().LocalRotation(), 45, 1);
  EXPECT_FLOAT_EQ(Object("Clock").GetTransform().LocalRotation(), 0);  // game time: frozen
  // Once time runs again, Clock needs its own 30 frames to reach 45 degrees, so the time spent
  // frozen is not made up afterwards.
  pd::Time::SetTimeScale(1);
  Frames(30);
  EXPECT_NEAR(Object("Clock").GetTransform().LocalRotation(), 45, 1);
}

TEST_F(AnimationTest, ColourAndAlphaReachUiComponentsByTypeAndFieldName) {
  pd::SceneObject& panel = pd::CreateObject("UiPanel");
  // Off while it is being put together, so the animator wakes with its controller already in
  // place.
  panel.SetActive(false);
  panel.AddComponent<Image>();
  panel.AddComponent<CanvasGroup>();
  // An inline controller document.
  panel.AddComponent<pd::Animator>().controller.document = pd::JsonText(R"({"states": [{"name": "Dim", "clip": {"curves": [
           {"property": "color", "keys": [[0, "#336699"]]},
           {"property": "alpha", "keys": [[0, 0.25]]}]}}]})");
  panel.SetActive(true);
  Frames(1);
  // A curve with a single key holds that value. The colour key reaches the image, whose own alpha
  // stays 1 because the alpha curve went to the canvas group.
  EXPECT_TRUE(pd::SameColor(panel.GetComponent<Image>()->color, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
  EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->alpha, 0.25f);  // a canvas group takes the alpha
  EXPECT_FLOAT_EQ(panel.GetComponent<Image>()->color.a, 1);
}

TEST_F(AnimationTest, AnAnimatorSwitchedOffStartsAgainFromItsDefaultState) {
  pd::Animator& panel = AnimatorOf("Panel");
  panel.SetTrigger("ShowPanel");
  // Past the 31 frames that lead into Pulsing, so the state lost by switching off is not the
  // default one.
  Frames(40);
  EXPECT_EQ(panel.CurrentState(), "Pulsing");
  // No frame runs between off and on, so the reset has to come from the switching itself. The
  // state reads Hidden immediately; the position is checked after the next advance has applied its
  // clip.
  Object("Panel").SetActive(false);
  Object("Panel").SetActive(true);
  EXPECT_EQ(panel.CurrentState(), "Hidden");
  Frames(1);
  EXPECT_FLOAT_EQ(Object("Panel").GetTransform().LocalPosition().x, 2000);
}

TEST_F(AnimationTest, AFaultyControllerNamesThePlaceAndWhatWasExpected) {
  // Each pair is a controller document with one fault and a piece of the message it must give.
  // Most pieces start with the path to the faulty place, where list positions count from 0:
  // /states/1/name is the name of the second state.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": []})", "/states: expected a list of one or more states"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name: a second state named \"A\""},
      {R"({"states": [{"name": "A", "clip": "Missing"}]})", "/states/0/clip: no clip named \"Missing\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "T"}]})",
       "/transitions/0/to: no state named \"B\" (states: A)"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]})", "needs a trigger"},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "size", "keys": [[0, 1]]}]}}]})",
       "/states/0/clip/curves/0/property: unknown property \"size\""},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "localScale", "keys": [[0, [1, 1]], [1, [1, 1, 1]]]}]}}]})",
       "/states/0/clip/curves/0/keys/1: every key of a curve gives the same number of values"},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "active", "keys": [[0, 1]]}]}}]})",
       "/states/0/clip/curves/0/keys/0/value: expected true or false"},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "alpha", "keys": [[1, 0], [0.5, 1]]}]}}]})",
       "key times must not go back"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState: no state named \"B\""},
      {R"({"states": [{"name": "A"}], "layers": 1})", "/layers: unknown key"},
  };
  // A document that is accepted is reported without leaving the loop, so one run shows every case
  // that fails.
  for (const auto& [doc, expected] : cases) {
    try {
      pd::engine::ParseController(pd::Json::parse(doc), "animations/Bad.json");
      ADD_FAILURE() << "accepted " << doc;
    } catch (const pd::engine::ContentError& e) {
      // The file name passed to ParseController must be in the message as well, so that a content
      // author knows which file to open.
      const std::string message = e.what();
      EXPECT_NE(message.find("animations/Bad.json"), std::string::npos) << message;
      EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
  }
  // An animator whose controller does not load logs it once and does nothing else.
  pd::engine::EventLog::SetEnabled(true);
  pd::SceneObject& broken = pd::CreateObject("Broken");
  broken.SetActive(false);
  // Nothing has the name AnimMissing, so the controller fails to load when the object is switched
  // on.
  broken.AddComponent<pd::Animator>().controller.name = "AnimMissing";
  broken.SetActive(true);
  broken.GetComponent<pd::Animator>()->SetTrigger("Anything");
  Frames(2);
  // With no controller there is no state, and the name is empty. The trigger and both frames must
  // pass without a second log line.
  EXPECT_EQ(broken.GetComponent<pd::Animator>()->CurrentState(), "");
  EXPECT_EQ(pd::engine::EventLog::Drain().size(), 1u);
}

}  // namespace
