// The engine's lifecycle, routines, copies and scene loading, on tiny scenes in tests/data.
#include "engine/core/World.h"

#include <gtest/gtest.h>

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
    gameDoneAt = pd::Time::RealTimeSinceStart();
  }
  pd::Routine RealWait() {
    co_await pd::WaitRealSeconds(1.0);
    realDoneAt = pd::Time::RealTimeSinceStart();
  }
  pd::Routine Ticker() {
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
  size_t IndexOf(const std::string& call) const {
    for (size_t i = 0; i < g_calls.size(); ++i)
      if (g_calls[i] == call) return i;
    ADD_FAILURE() << "no call " << call;
    return g_calls.size();
  }
};

TEST_F(WorldTest, EveryWakeAndEnableOfALoadedSceneRunsBeforeAnyStartAndStartsBeforeFrames) {
  scenes.LoadNow(0);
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
  loading->AllowActivation(false);
  Frames(20);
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
  Frames(200);
  EXPECT_NEAR(waiter.realDoneAt - start, 1.0, 1.5 / 60);
  EXPECT_NEAR(waiter.gameDoneAt - start, 2.0, 1.5 / 60);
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
  EXPECT_EQ(world.Routines().Count(), 1u);
  pd::Destroy(o);
  Frames(2);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

}  // namespace
