// The spawner, the ball icons and the tube on the tiny level: what a shot copies and takes,
// the colour choice and its trail order, the icon row and the last-ball warning, the tube.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/TrailRenderer.h"
#include "platform/UiText.h"
#include "shot/ShotTestWorld.h"

namespace shot_test {
namespace {

using pd::Vec2;
using pindrelle::SpawnBall;

// Helpers that read the trail order on a ball template and the icons under the counter's grid. The
// level starts with 4 balls, and the expected numbers below count from there.
class SpawnCounterTest : public ShotTestWorld {
 protected:
  // Looks at the template itself, not at a launched copy, because the colour choice writes its
  // order there.
  int TrailOrderOf(const std::string& templateName) {
    return Template(templateName).GetComponentInChildren<pd::TrailRenderer>(true)->sortingOrder;
  }
  // An icon marked for destruction can still be a child of the grid, so it is left out. Icons that
  // are merely hidden do count.
  size_t LiveIcons() {
    size_t live = 0;
    for (const pd::SceneObject* child : At("Hud/Counter/Grid").Children()) live += child->IsDestroyPending() ? 0 : 1;
    return live;
  }
};

TEST_F(SpawnCounterTest, AShotCopiesTheChosenTemplateAtTheLaunchPointFacingTheFlightAndTakesOneBall) {
  Frames(1);
  // Moved after the start frame, so the expected position holds only if the shot reads the launch
  // point when it is fired.
  At("LaunchPoint").GetTransform().SetPosition({5, 6, 0});
  Spawner().SpawnTheBall({3, 4}, 7.0f, 500.0f);
  // The flight goes against the vector passed in: {3, 4} becomes {-3, -4}.
  EXPECT_EQ(SpawnBall::moveDirection, (Vec2{-3, -4}));
  EXPECT_EQ(SpawnBall::spin, 7.0f);
  EXPECT_EQ(SpawnBall::power, 500.0f);
  const std::vector<pd::SceneObject*> balls = Balls();
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0]->Name(), "ShotBallRed(Clone)");
  EXPECT_EQ(balls[0]->GetTransform().Position(), (pd::Vec3{5, 6, 0}));
  // The up axis is the flight direction at unit length: (-3, -4) has length 5, which gives (-0.6,
  // -0.8).
  const Vec2 up = balls[0]->GetTransform().Up();
  EXPECT_NEAR(up.x, -0.6f, 1e-5f);
  EXPECT_NEAR(up.y, -0.8f, 1e-5f);
  // No frame has run since the shot, so both the ball count and the icon list must drop from 4 to
  // 3 within the call.
  EXPECT_EQ(Stats().currentNumberOfBalls(), 3);
  EXPECT_EQ(Counter().balls.size(), 3u);
}

TEST_F(SpawnCounterTest, WithNoBallLeftAShotLaunchesNothingAndOnlyTheCounterFollows) {
  Frames(1);
  // Empties the supply behind the counter's back: its icons go only when the refused shot below
  // updates it.
  Stats().UseBalls(4);
  Spawner().SpawnTheBall({1, 0}, 0.0f, 1040.0f);
  EXPECT_TRUE(Balls().empty());
  EXPECT_EQ(Stats().currentNumberOfBalls(), 0);
  // The refused shot returns before storing its direction; {-1, 0} here would mean that it had
  // gone on.
  EXPECT_EQ(SpawnBall::moveDirection, (Vec2{0, 0}));
  EXPECT_TRUE(Counter().balls.empty());
  // The warning belongs to exactly one ball left, so it is off at zero too.
  EXPECT_FALSE(At("Hud/Counter/LastBall").ActiveSelf());
}

TEST_F(SpawnCounterTest, ChoosingAColourSwitchesTheTemplateAndDrawsItsTrailsAboveTheEarlierOnes) {
  Frames(1);
  EXPECT_EQ(SpawnBall::ball.Get(), &Template("ShotBallRed"));
  EXPECT_EQ(TrailOrderOf("ShotBallRed"), 6);
  struct Case {
    int colour;
    const char* expectedTemplate;
    int expectedOrder;
  };
  // The order rises only when the template changes: from 6, blue gets 7, blue again stays at 7,
  // and red goes to 8, above blue's 7.
  for (const Case& k : {Case{1, "ShotBallBlue", 7}, Case{1, "ShotBallBlue", 7}, Case{0, "ShotBallRed", 8}}) {
    pindrelle::ChooseThisColor::chosenColorNumber = k.colour;
    Spawner().ChangeChosenColor();
    EXPECT_EQ(SpawnBall::ball.Get(), &Template(k.expectedTemplate)) << "colour " << k.colour;
    EXPECT_EQ(Spawner().trailLayerOrder, k.expectedOrder) << "colour " << k.colour;
    EXPECT_EQ(TrailOrderOf(k.expectedTemplate), k.expectedOrder) << "colour " << k.colour;
  }
  // Sets the number without calling ChangeChosenColor, so the spawner still holds the red template
  // from the last case.
  pindrelle::ChooseThisColor::chosenColorNumber = 1;
  Spawner().SpawnTheBall({0, 1}, 0.0f, 1040.0f);
  ASSERT_EQ(Balls().size(), 1u);
  EXPECT_EQ(Balls()[0]->Name(), "ShotBallRed(Clone)") << "the choice takes effect through ChangeChosenColor";
}

TEST_F(SpawnCounterTest, AColourWithNoTemplateFallsBackToTheFirstWithAWarning) {
  // Set before the level loads, because the spawner picks its template when it starts.
  pindrelle::ChooseThisColor::chosenColorNumber = 5;
  LoadLevel();
  // The result is dropped on purpose: it clears earlier lines, so the warning looked for below
  // comes from the start frame.
  LogLines();
  Frames(1);  // the spawner starts
  EXPECT_EQ(SpawnBall::ball.Get(), &Template("ShotBallRed"));
  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("colour 5 is not in BallList") != std::string::npos;
  })) << "no warning about colour 5";
  Spawner().SpawnTheBall({0, 1}, 0.0f, 1040.0f);
  EXPECT_EQ(Balls().size(), 1u);
}

TEST_F(SpawnCounterTest, TheCounterKeepsOneIconPerBallLeftAndWarnsAtTheLastOne) {
  Frames(1);
  ASSERT_EQ(Counter().balls.size(), 4u);
  EXPECT_EQ(LiveIcons(), 4u);
  EXPECT_FALSE(At("Hud/Counter/LastBall").ActiveSelf());
  // Kept to show by identity that the first icon survives both updates; a rebuilt row would have
  // the right size but another image here.
  const pd::Image* first = Counter().balls[0].Get();
  EXPECT_EQ(first->Object().Parent(), &At("Hud/Counter/Grid"));

  // Several icons too many: the extra ones go from the end of the row.
  Stats().UseBalls(3);
  Counter().UpdateBallCount();
  ASSERT_EQ(Counter().balls.size(), 1u);
  EXPECT_EQ(Counter().balls[0].Get(), first);
  EXPECT_TRUE(At("Hud/Counter/LastBall").ActiveSelf());
  // The list shrinks within the update, while the grid's children are counted after a frame in
  // which the destroyed icons can go.
  Frames(1);
  EXPECT_EQ(LiveIcons(), 1u);

  // Balls granted: the level state first, then the update appends at the end.
  Stats().addBalls();
  Counter().UpdateBallCount();
  // One grant adds two balls here: 1 + 2 = 3.
  ASSERT_EQ(Counter().balls.size(), 3u);
  EXPECT_EQ(Counter().balls[0].Get(), first);
  EXPECT_FALSE(At("Hud/Counter/LastBall").ActiveSelf());
  EXPECT_EQ(LiveIcons(), 3u);
}

TEST_F(SpawnCounterTest, TheTubeLosesItsShareOfLengthPerBallUsedAndKeepsFifteenPercent) {
  Frames(1);
  const pd::Transform& piece = At("Tube/Piece").GetTransform();
  struct Step {
    // Shots fired in this step, on top of those of the step before: 1, then 3 more, which uses up
    // all 4.
    int shots;
    float scaleX, positionX;
  };
  // Start: x scale 2, local x 1, 4 balls: 0.425 off per ball, the piece slides 1.5 × that.
  for (const Step& k : {Step{1, 1.575f, 1.6375f}, Step{3, 0.3f, 3.55f}}) {
    for (int i = 0; i < k.shots; ++i) Spawner().SpawnTheBall({0, 1}, 0.0f, 1040.0f);
    Frames(1);
    // After one shot, 2 - 0.425 = 1.575 and 1 + 1.5 × 0.425 = 1.6375; after four, 2 - 1.7 = 0.3
    // and 1 + 1.5 × 1.7 = 3.55.
    EXPECT_NEAR(piece.LocalScale().x, k.scaleX, 1e-5f);
    EXPECT_NEAR(piece.LocalPosition().x, k.positionX, 1e-5f);
    EXPECT_EQ(piece.LocalScale().y, 0.5f);
    EXPECT_EQ(piece.LocalScale().z, 0.0f);
  }
  // Balls granted later lengthen it again, up to its length at the start and no further.
  Stats().addBalls();
  Frames(1);
  // The grant leaves 2 of the 4 starting balls used, hence two shares off: 2 - 0.85 = 1.15.
  EXPECT_NEAR(piece.LocalScale().x, 2.0f - 0.425f * 2.0f, 1e-5f);
  for (int i = 0; i < 4; ++i) Stats().addBalls();
  Frames(1);
  // Makes sure that the supply really exceeds the starting 4; otherwise the two checks below would
  // not exercise the upper limit.
  ASSERT_GT(Stats().currentNumberOfBalls(), 4);
  EXPECT_NEAR(piece.LocalScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(piece.LocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(SpawnCounterTest, ASupplyLongerThanTheRowShowsItsFirstIconAndItsCount) {
  Frames(1);
  pindrelle::BallCounter& counter = Counter();
  // Changed after the row was built, so it shows only from the next UpdateBallCount.
  counter.iconsShownAtMost = 4;
  counter.countLabel = At("Hud/Counter/Count").GetComponent<pd::Text>();
  // Counts active icons in the counter's own list. LiveIcons would not do here, since icons over
  // the limit are hidden, not destroyed.
  auto shown = [&] {
    size_t n = 0;
    for (const auto& icon : counter.balls) n += icon->Object().ActiveSelf() ? 1 : 0;
    return n;
  };
  counter.UpdateBallCount();
  // The limit is inclusive: 4 balls with a limit of 4 still show as a full row without the number.
  EXPECT_EQ(shown(), 4u);
  EXPECT_FALSE(At("Hud/Counter/Count").ActiveSelf());
  Stats().addBalls();
  counter.UpdateBallCount();
  ASSERT_GT(counter.balls.size(), 4u) << "one icon is kept per ball";
  EXPECT_EQ(shown(), 1u);
  EXPECT_TRUE(counter.balls[0]->Object().ActiveSelf());
  EXPECT_TRUE(At("Hud/Counter/Count").ActiveSelf());
  EXPECT_EQ(counter.countLabel->text, "\u00d7" + std::to_string(counter.balls.size()));
  // Uses all but two balls, which brings the supply back under the limit: the row returns and the
  // number goes.
  Stats().UseBalls(static_cast<int>(counter.balls.size()) - 2);
  counter.UpdateBallCount();
  EXPECT_EQ(shown(), 2u);
  EXPECT_FALSE(At("Hud/Counter/Count").ActiveSelf());
}

}  // namespace
}  // namespace shot_test
