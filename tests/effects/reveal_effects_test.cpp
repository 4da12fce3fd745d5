// The reveal effects: objects shown one by one over a set time, letters one every 0.2 s once
// per object, and a ball copy that writes by jumping from point to point.
#include <string>
#include <vector>

#include "effects/EnableObjectsOneByOne.h"
#include "effects/LettersWrittenWithBalls.h"
#include "effects/OneLetterAtAtime.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Physics2D.h"
#include "tutorials/TutorialWorld.h"

namespace tutorials_test {
namespace {

using namespace pindrelle;

class RevealEffectsTest : public TutorialWorld {
 protected:
  // The three components under test are registered here, on top of what TutorialWorld sets up.
  void RegisterTestTypes() override {
    pd::RegisterType(pd::TypeOf<EnableObjectsOneByOne>());
    pd::RegisterType(pd::TypeOf<OneLetterAtAtime>());
    pd::RegisterType(pd::TypeOf<LettersWrittenWithBalls>());
  }
  /// `count` objects, hidden or shown, at (i, 0).
  std::vector<pd::Ref<pd::SceneObject>> Objects(int count, bool shown) {
    std::vector<pd::Ref<pd::SceneObject>> out;
    for (int i = 0; i < count; ++i) {
      pd::SceneObject& o = pd::CreateObject("Item" + std::to_string(i));
      // x equals the index, so a position tells which object it belongs to; the writing ball test
      // relies on this.
      o.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
      o.SetActive(shown);
      out.emplace_back(o);
    }
    return out;
  }
  /// The frame (from now) at which each object becomes shown, over `frames` frames.
  std::vector<int> ShownAt(const std::vector<pd::Ref<pd::SceneObject>>& objects, int frames) {
    // An object that never appears keeps -1, so a missing reveal cannot pass for a late one.
    std::vector<int> at(objects.size(), -1);
    for (int frame = 1; frame <= frames; ++frame) {
      // One frame runs before each look, so frames count from 1, and an object already active at
      // the call is reported at frame 1.
      Frames(1);
      for (size_t i = 0; i < objects.size(); ++i)
        if (at[i] < 0 && objects[i]->ActiveSelf()) at[i] = frame;
    }
    return at;
  }
  // Compares frames with times given in seconds, allowing one frame either way. The ASSERT on the
  // sizes leaves only this helper; the calling test goes on.
  static void ExpectFrames(const std::vector<int>& actual, const std::vector<double>& seconds,
                           const std::string& what) {
    ASSERT_EQ(actual.size(), seconds.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], FramesIn(seconds[i]), 1) << what << " item " << i;
  }
};

TEST_F(RevealEffectsTest, ObjectsOneByOneAppearEvenlyOverTheLoadingTimeAndWaitAgainOnTheNextActivation) {
  const auto items = Objects(4, false);
  pd::SceneObject& holder = pd::CreateObject("Reveal");
  // The holder is off while the component is added and its list filled, so that activation finds
  // the complete list.
  holder.SetActive(false);
  auto& reveal = holder.AddComponent<EnableObjectsOneByOne>();
  reveal.objectsTorender = items;
  holder.SetActive(true);
  // Four objects at 1 s steps end at 4 s; the extra half second leaves room for the last one to be
  // seen.
  ExpectFrames(ShownAt(items, FramesIn(4.5)), {1, 2, 3, 4}, "first activation");
  EXPECT_EQ(reveal.waitTIme, 1.0f);

  holder.SetActive(false);
  // Only the last object is hidden again. Were the shown ones skipped, it would appear after 1 s;
  // the 4 s expected below shows that the whole schedule runs again.
  items[3]->SetActive(false);
  holder.SetActive(true);
  EXPECT_TRUE(items[0]->ActiveSelf()) << "shown the first time, still shown";
  ExpectFrames(ShownAt({items[3]}, FramesIn(4.5)), {4}, "the last waits again");
}

TEST_F(RevealEffectsTest, ObjectsOneByOneWithAnEmptyListDoesNothing) {
  pd::SceneObject& holder = pd::CreateObject("Reveal");
  auto& reveal = holder.AddComponent<EnableObjectsOneByOne>();
  // The holder is active from its creation and its list is never filled, so five seconds of frames
  // must pass without a reveal.
  Frames(FramesIn(5.0));
  EXPECT_EQ(reveal.numberOfObjectsToActivate, 0);
}

TEST_F(RevealEffectsTest, FiveLettersAppearOneEveryFifthOfASecondOnceForTheLifeOfTheirObject) {
  // The letters start shown, so the component has to hide them on activation; otherwise ShownAt
  // would report all of them at frame 1.
  const auto letters = Objects(5, true);
  pd::SceneObject& holder = pd::CreateObject("Title");
  holder.SetActive(false);
  holder.AddComponent<OneLetterAtAtime>().letters = letters;
  holder.SetActive(true);
  ExpectFrames(ShownAt(letters, FramesIn(1.5)), {0.2, 0.4, 0.6, 0.8, 1.0}, "letters");

  holder.SetActive(false);
  // Hidden by hand: a second reveal would bring this letter back after 1 s, well within the 1.5 s
  // that follow.
  letters[4]->SetActive(false);
  holder.SetActive(true);
  Frames(FramesIn(1.5));
  EXPECT_FALSE(letters[4]->ActiveSelf()) << "no second reveal";
}

TEST_F(RevealEffectsTest, TheWritingBallJumpsFromPointToPointOutOfThePhysicsAndStaysAtTheLast) {
  struct Case {
    int points;
    double endsAt;  // seconds: the copy reaches its last point
  };
  // With one point the copy is at its end from the start. With three it leaves the first after 0.4
  // s and reaches the last at 0.6 s.
  for (const Case& c : {Case{1, 0.0}, Case{3, 0.6}}) {
    // The level is loaded anew for each case, because the check below counts every object tagged
    // Ball and expects a single copy.
    LoadLevel();
    const auto points = Objects(c.points, true);
    pd::SceneObject& holder = pd::CreateObject("Writer");
    holder.SetActive(false);
    auto& writer = holder.AddComponent<LettersWrittenWithBalls>();
    writer.goPoints = points;
    writer.ball = &pd::engine::TemplateStore::Instance().Get("ShotBallRed");
    holder.SetActive(true);
    // Searched before any frame runs, so the copy has to be made during the activation itself.
    const std::vector<pd::SceneObject*> copies = pd::FindAllWithTag("Ball");
    ASSERT_EQ(copies.size(), 1u) << c.points;
    const pd::Ref<pd::SceneObject> copy(*copies.front());
    EXPECT_EQ(copy->GetTransform().LocalScale(), (pd::Vec3{0.2f, 0.2f, 0.0f}));
    EXPECT_FALSE(copy->GetComponent<pd::Rigidbody2D>()->IsSimulated());
    EXPECT_EQ(copy->GetTransform().Position(), points[0]->GetTransform().Position());
    Frames(FramesIn(0.3));
    // x = 0 is the first point; at 0.3 s the rest there is not over yet.
    EXPECT_EQ(copy->GetTransform().Position().x, 0.0f) << "resting on the first point for 0.4 s";
    // Half a second past the arrival, so a copy that moved on or wrapped back to the first point
    // would be caught. With three points it should rest at x = 2.
    Frames(FramesIn(c.endsAt + 0.5));
    EXPECT_EQ(copy->GetTransform().Position(), points.back()->GetTransform().Position()) << c.points;
  }
}

}  // namespace
}  // namespace tutorials_test
