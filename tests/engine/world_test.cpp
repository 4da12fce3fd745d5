// The engine's lifecycle, routines, copies and scene loading, on tiny scenes in tests/data.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/ObjectPaths.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Behaviour.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

// Every Recorder hook appends "hook label" here, and the tests prove an order of calls by
// comparing positions in the list. Scene loading and copying create Recorders themselves, so the
// log is shared by all of them. It outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_calls;

class Recorder : public pd::BehaviourOf<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  std::string label;
  static void Describe(pd::Fields<Recorder>& f) { f.Field("label", &Recorder::label); }
  void OnWake() override { g_calls.push_back("wake " + label); }
  void OnEnable() override { g_calls.push_back("enable " + label); }
  void OnStart() override { g_calls.push_back("start " + label); }
  void OnFrame() override {
    // Only the first frame is logged, which is all the order checks need, while frames goes on
    // counting each one for the looped hook test.
    if (frames++ == 0) g_calls.push_back("frame " + label);
  }
  void OnDisable() override { g_calls.push_back("disable " + label); }
  void OnDestroy() override { g_calls.push_back("destroy " + label); }
  int frames = 0;
};

class Holder : public pd::BehaviourOf<Holder> {
 public:
  static constexpr const char* kTypeName = "Holder";
  pd::Ref<pd::SceneObject> original;
  static void Describe(pd::Fields<Holder>& f) { f.Field("original", &Holder::original); }
};

/// Counts how often each of its routines resumed.
class Waiter : public pd::BehaviourOf<Waiter> {
 public:
  static constexpr const char* kTypeName = "Waiter";
  static void Describe(pd::Fields<Waiter>&) {}
  double gameDoneAt = -1, realDoneAt = -1, endOfFrameAt = -1;
  int ticks = 0;
  pd::Routine GameWait() {
    co_await pd::WaitSeconds(1.0);
    // The wait is in game time but its end is noted in real time, so a time scale of 0.5 shows up
    // as 2 s instead of 1 s.
    gameDoneAt = pd::Time::RealTimeSinceStart();
  }
  pd::Routine RealWait() {
    co_await pd::WaitRealSeconds(1.0);
    realDoneAt = pd::Time::RealTimeSinceStart();
  }
  pd::Routine Ticker() {
    // Never returns on its own: it ends only when the world drops it. The count rises before the
    // wait, so starting the routine already gives the first tick.
    for (;;) {
      ++ticks;
      co_await pd::NextFrame();
    }
  }
};

class WorldTest : public test_support::TestWorld {
 protected:
  void SetUp() override {
    g_calls.clear();
    TestWorld::SetUp();
  }
  void RegisterTypes() override { test_support::Register<Recorder, Holder, Waiter>(); }
  // Position of the first matching call. A missing call is reported as a failure here, because the
  // size returned for it lies past each real position and would let a check such as "found before
  // missing" pass.
  size_t IndexOf(const std::string& call) const {
    for (size_t i = 0; i < g_calls.size(); ++i)
      if (g_calls[i] == call) return i;
    ADD_FAILURE() << "no call " << call;
    return g_calls.size();
  }
};

TEST_F(WorldTest, EveryWakeAndEnableOfALoadedSceneRunsBeforeAnyStartAndStartsBeforeFrames) {
  scenes.LoadNow(0);
  // LoadNow has woken and enabled the active objects by the time it returns, one object after the
  // other, and no start has run yet. Sleeper is inactive, so it is absent.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"wake A", "enable A", "wake A1", "enable A1"}));
  Frames(1);
  EXPECT_LT(IndexOf("start A1"), IndexOf("frame A"));
  EXPECT_LT(IndexOf("start A"), IndexOf("frame A"));
  // An object activated later wakes then, even a frame after the scene started.
  pd::SceneObject* sleeper = pd::engine::FindByPath(world.LiveRoots(), "Sleeper");
  ASSERT_NE(sleeper, nullptr);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "wake Sleeper"), 0);
  sleeper->SetActive(true);
  EXPECT_EQ(g_calls.back(), "enable Sleeper");
  Frames(1);
  EXPECT_LT(IndexOf("start Sleeper"), IndexOf("frame Sleeper"));
}

TEST_F(WorldTest, ALoadReplacesTheSceneAtTheEndOfTheFrame) {
  scenes.LoadNow(0);
  Frames(1);
  pd::Scenes::Load("Second");
  EXPECT_EQ(pd::Scenes::ActiveName(), "First");
  // Load only asked for the change, so First was still active above. Clearing now keeps the first
  // scene's own start-up calls out of the order checks.
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(pd::Scenes::ActiveName(), "Second");
  EXPECT_EQ(pd::Scenes::ActiveIndex(), 1);
  EXPECT_LT(IndexOf("disable A"), IndexOf("destroy A"));
  EXPECT_LT(IndexOf("destroy A"), IndexOf("wake B"));
  EXPECT_EQ(pd::FindByName("A"), nullptr);
}

TEST_F(WorldTest, ABrokenSceneIsRefusedWithTheFileAndPlaceAndTheCurrentSceneStays) {
  scenes.LoadNow(0);
  pd::Scenes::Load(2);
  Frames(1);
  EXPECT_EQ(pd::Scenes::ActiveName(), "First");
  EXPECT_NE(scenes.LastError().find("scenes/Broken.json"), std::string::npos) << scenes.LastError();
  EXPECT_NE(scenes.LastError().find("/objects/0/components/0/label"), std::string::npos) << scenes.LastError();
  EXPECT_NE(pd::FindByName("A"), nullptr);
}

TEST_F(WorldTest, ABackgroundLoadWaitsUntilActivationIsAllowed) {
  scenes.LoadNow(0);
  auto loading = pd::Scenes::LoadInBackground(1);
  // Forbidden before any frame runs, so the load has no chance to activate first.
  loading->AllowActivation(false);
  Frames(20);
  // 0.9 is where a loaded scene stands while it waits for permission; the remaining tenth comes
  // with activation.
  EXPECT_FLOAT_EQ(loading->Progress(), 0.9f);
  EXPECT_FALSE(loading->IsDone());
  EXPECT_EQ(pd::Scenes::ActiveName(), "First");
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "wake B"), 0);
  loading->AllowActivation(true);
  Frames(1);
  EXPECT_TRUE(loading->IsDone());
  EXPECT_EQ(pd::Scenes::ActiveName(), "Second");
  EXPECT_EQ(loading->Progress(), 1.0f);
}

TEST_F(WorldTest, ACopysInternalReferencesPointInsideTheCopy) {
  scenes.LoadNow(0);
  pd::SceneObject* holder = pd::FindByName("Holder");
  ASSERT_NE(holder, nullptr);
  // The scene's Holder leads to Pair, and Pair carries a Holder of its own whose reference must
  // end up at the copied Inner. A reference copied unchanged would still point outside the copy.
  const pd::SceneObject& original = *holder->GetComponent<Holder>()->original;
  pd::SceneObject& copy = pd::Instantiate(original);
  EXPECT_EQ(copy.Name(), "Pair(Clone)");
  EXPECT_FALSE(copy.IsTemplate());
  pd::SceneObject* inner = copy.FindChild("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(copy.GetComponent<Holder>()->original.Get(), inner);
  EXPECT_EQ(inner->GetComponent<Recorder>()->label, "inner");
  // A copy wakes at once and starts before its first frame step.
  EXPECT_EQ(g_calls.back(), "enable inner");
  Frames(1);
  EXPECT_LT(IndexOf("start inner"), IndexOf("frame inner"));
}

TEST_F(WorldTest, GameTimeWaitsStretchWithTheTimeScaleAndRealTimeWaitsDoNot) {
  scenes.LoadNow(0);
  pd::SceneObject& o = pd::CreateObject("W");
  auto& waiter = o.AddComponent<Waiter>();
  pd::Time::SetTimeScale(0.5f);
  const double start = pd::Time::RealTimeSinceStart();
  waiter.StartRoutine(waiter.GameWait());
  waiter.StartRoutine(waiter.RealWait());
  // 200 frames are about 3.3 s of real time, enough for the longer wait: 1 s of game time at scale
  // 0.5 takes 2 s. The tolerance is one and a half frames, since a routine resumes only on a
  // frame.
  Frames(200);
  EXPECT_NEAR(waiter.realDoneAt - start, 1.0, 1.5 / 60);
  EXPECT_NEAR(waiter.gameDoneAt - start, 2.0, 1.5 / 60);
}

TEST_F(WorldTest, ATimeScaleOrStepTheClockCannotRunOnIsRefusedAndTheOldOneKept) {
  pd::Time::SetTimeScale(2.0f);
  pd::Time::SetFixedStep(0.01f);
  for (const float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    pd::Time::SetTimeScale(bad);
    pd::Time::SetFixedStep(bad);
  }
  // Zero is tried apart from the loop because it is refused only as a step; as a time scale it is
  // accepted below.
  pd::Time::SetFixedStep(0.0f);
  EXPECT_EQ(pd::Time::TimeScale(), 2.0f);
  EXPECT_EQ(pd::Time::FixedStep(), 0.01f);
  pd::Time::SetTimeScale(0.0f);  // a pause is a scale like any other
  EXPECT_EQ(pd::Time::TimeScale(), 0.0f);
}

TEST_F(WorldTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
  scenes.LoadNow(0);
  pd::SceneObject& o = pd::CreateObject("T");
  auto& waiter = o.AddComponent<Waiter>();
  waiter.StartRoutine(waiter.Ticker());
  Frames(3);
  EXPECT_EQ(waiter.ticks, 4);  // once at start, then once a frame
  o.SetActive(false);
  Frames(3);
  EXPECT_EQ(waiter.ticks, 4);
  o.SetActive(true);
  waiter.StartRoutine(waiter.Ticker());
  // Only the new routine counts. Activating the object again did not bring back the one that
  // deactivation stopped.
  EXPECT_EQ(world.Routines().Count(), 1u);
  pd::Destroy(o);
  Frames(2);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

}  // namespace

namespace {

/// Counts the looped hooks it gets: physics steps only (it overrides nothing else).
class StepCounter : public pd::BehaviourOf<StepCounter> {
 public:
  static constexpr const char* kTypeName = "StepCounter";
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

TEST_F(WorldTest, GetComponentFindsExactAndBaseTypesAndNothingElse) {
  pd::SceneObject& o = pd::CreateObject("Mixed");
  // Holder has to be added first: a query by base type returns the first component that fits, so
  // the checks below depend on this order.
  auto& holder = o.AddComponent<Holder>();
  auto& recorder = o.AddComponent<Recorder>();
  pd::SceneObject& empty = pd::CreateObject("Empty");
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
    SCOPED_TRACE(pass);
    EXPECT_EQ(o.GetComponent<Recorder>(), &recorder);
    EXPECT_EQ(o.GetComponent<Holder>(), &holder);
    EXPECT_EQ(o.GetComponent<pd::Behaviour>(), &holder);
    EXPECT_EQ(o.GetComponent<pd::Component>(), &holder);
    EXPECT_EQ(o.GetComponents<pd::Behaviour>().size(), 2u);
    EXPECT_EQ(o.GetComponent<Waiter>(), nullptr);
    // Asked after Mixed has answered for the same type: an answer remembered from one object must
    // not serve another.
    EXPECT_EQ(empty.GetComponent<pd::Behaviour>(), nullptr);
  }
}

TEST_F(WorldTest, EachLoopedHookReachesTheComponentsThatOverrideItWhileActiveAndEnabled) {
  scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("Empty"));
  pd::SceneObject& o = pd::CreateObject("Both");
  auto& steps = o.AddComponent<StepCounter>();
  auto& frames = o.AddComponent<Recorder>();
  // With the step as long as a frame, about one physics step falls in each frame. Rounding can
  // push a step into the next frame, hence at least 9 in 10 frames, while the frame hook must
  // count exactly 10.
  world.Clock().fixedStep = 1.0f / 60.0f;
  Frames(10);
  EXPECT_GE(steps.steps, 9);
  EXPECT_EQ(frames.frames, 10);
  steps.SetEnabled(false);
  frames.SetEnabled(false);
  const int stepsBefore = steps.steps;
  Frames(5);
  EXPECT_EQ(steps.steps, stepsBefore);
  EXPECT_EQ(frames.frames, 10);
  steps.SetEnabled(true);
  frames.SetEnabled(true);
  Frames(5);
  EXPECT_GE(steps.steps, stepsBefore + 4);
  EXPECT_EQ(frames.frames, 15);
}

}  // namespace
