// Canvas objects: misses, paint hits and the streak, the kinds a streak gives and what they do
// to the next launched ball, and the mover's legs.
#include <gmock/gmock.h>

#include "canvas/CanvasFixture.h"

namespace canvas_test {
namespace {

using pindrelle::LevelScore;
using pindrelle::Points;

constexpr pd::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr pd::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr pd::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr pd::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

class PointsTest : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    LoadStage();
  }
  pd::Color ColorOf(const std::string& path) { return Part<pd::SpriteRenderer>(path).color; }
  std::string StateOf(const std::string& path) { return Part<pd::Animator>(path).CurrentState(); }
};

TEST_F(PointsTest, ABallInTheObjectsOwnColourIsAMissAndAKindStillActsOnceAndReverts) {
  Points::hitsInARow = 3;
  pd::SceneObject& ball = MakeBall("Ball", kMagenta);
  Frames(1);
  auto& motor = PartOf<pindrelle::BallMotor>(ball);
  const int budget = motor._numberOfBounces;

  Touch("Taker", ball);

  EXPECT_EQ(Points::hitsInARow, 0);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"missSound"});
  EXPECT_EQ(LevelScore::score, 0);
  EXPECT_TRUE(Popups().empty());
  EXPECT_TRUE(pd::SameColor(ColorOf("Taker"), kMagenta));
  EXPECT_EQ(motor._numberOfBounces, budget - 3) << "the taker took its bounces";
  const Points& taker = PointsOf("Taker");
  EXPECT_TRUE(taker.isObstacleDeafault);
  EXPECT_FALSE(taker.isObstacleTaker);
  EXPECT_FALSE(Find("Taker/Spikes").ActiveSelf());
}

TEST_F(PointsTest, TheFirstPaintHitPaysTheBasePointsWithOnePopupInTheBallsColour) {
  pd::SceneObject& ball = MakeBall("Ball", kBlue);
  Touch("Red", ball);

  EXPECT_EQ(LevelScore::score, 10);
  EXPECT_EQ(Points::hitsInARow, 1);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"basicBounceSound"});
  EXPECT_TRUE(pd::SameColor(ColorOf("Red"), kBlue));
  EXPECT_TRUE(PointsOf("Red").isObstacleDeafault) << "no streak ran, so no new kind";
  ASSERT_EQ(Popups().size(), 1u);
  const pd::SceneObject& popup = *Popups()[0];
  EXPECT_EQ(TextOf(popup), "10");
  EXPECT_TRUE(pd::SameColor(PartOf<pd::WorldText>(popup).color, kBlue));
  EXPECT_FLOAT_EQ(PartOf<pd::WorldText>(popup).fontSize, 36.0f);
  EXPECT_EQ(popup.GetTransform().Position(), Find("Red").GetTransform().Position());
  Frames(30);
  EXPECT_EQ(Popups().size(), 1u) << "no second popup without a streak";
}

// Four paint hits in a row by launched balls on objects worth 10: bonuses 0, 5, 10, 15, and
// the second, third and fourth object become a bouncer, a giver, an explosion obstacle.
TEST_F(PointsTest, AStreakPaysItsBonusLaterAndTurnsTheObjectsIntoSpecialKinds) {
  struct Hit {
    std::string object;
    pd::Color ball;
    int scoreAfter;
    std::string bonusText;  // "" when no second popup comes
    std::string state;      // the animator's state after the hit
    std::string look;       // the child shown after the hit
  };
  const std::vector<Hit> hits = {
      {"Red", kBlue, 10, "", "Idle", ""},
      {"Green", kBlue, 25, "+5", "BiggerBounce", "Green/Bouncer"},
      {"Grey", kBlue, 45, "+10", "BonusBounce", "Grey/Giver"},
      {"Blue", kRed, 70, "+15", "Explosion", "Blue/Explosion"},
  };
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const Hit& hit = hits[i];
    SCOPED_TRACE(hit.object);
    const pd::Color before = ColorOf(hit.object);
    const std::size_t popupsBefore = Popups().size();
    Touch(hit.object, MakeBall("Ball", hit.ball));
    EXPECT_EQ(LevelScore::score, hit.scoreAfter);
    EXPECT_EQ(Points::hitsInARow, static_cast<int>(i) + 1);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{i == 0 ? "basicBounceSound" : "comboSound"});
    ASSERT_EQ(Popups().size(), popupsBefore + 1);
    EXPECT_EQ(TextOf(*Popups().back()), "10") << "the first popup shows the base points";

    Frames(14);  // less than 0.25 s
    EXPECT_EQ(Popups().size(), popupsBefore + 1);
    Frames(2);
    if (hit.bonusText.empty()) {
      EXPECT_EQ(Popups().size(), popupsBefore + 1);
    } else {
      ASSERT_EQ(Popups().size(), popupsBefore + 2);
      const auto& label = PartOf<pd::WorldText>(*Popups().back());
      EXPECT_EQ(label.text, hit.bonusText);
      EXPECT_FLOAT_EQ(label.fontSize, 50.0f);
      EXPECT_TRUE(pd::SameColor(label.color, before)) << "the bonus shows in the object's former colour";
    }
    EXPECT_EQ(StateOf(hit.object), hit.state);
    if (!hit.look.empty()) {
      EXPECT_TRUE(Find(hit.look).ActiveSelf());
    }
    SoundsPlayed();  // the score passes the stage's 30 on the way: the endpoint's sound
  }

  const Points& bouncer = PointsOf("Green");
  EXPECT_TRUE(bouncer.isObstacleBouncer);
  EXPECT_FALSE(bouncer.isObstacleDeafault);
  EXPECT_FALSE(Part<pd::SpriteRenderer>("Green").Enabled()) << "a bouncer hides its own sprite";
  EXPECT_TRUE(pd::SameColor(Part<pd::SpriteRenderer>("Green/Bouncer").color, kBlue));
  EXPECT_EQ(Part<pd::Collider2D>("Green").material, bouncer.bouncingMaterial);
  EXPECT_TRUE(PointsOf("Grey").isObstacleGiver);
  EXPECT_TRUE(PointsOf("Blue").isObstacleExplosion);
}

TEST_F(PointsTest, EachSpecialKindActsOnceOnTheNextLaunchedBallAndTurnsBackToDefault) {
  for (const char* object : {"Red", "Green", "Grey", "Blue"}) Touch(object, MakeBall("Ball", kMagenta));
  ASSERT_TRUE(PointsOf("Grey").isObstacleGiver);
  ASSERT_TRUE(PointsOf("Blue").isObstacleExplosion);
  pd::SceneObject& ball = MakeBall("Ball", kGreen);
  Frames(1);
  auto& motor = PartOf<pindrelle::BallMotor>(ball);
  const int budget = motor._numberOfBounces;
  const float scale = ball.GetTransform().LocalScale().x;

  Touch("Grey", ball);  // a giver with bounceAddition 3
  EXPECT_EQ(motor._numberOfBounces, budget + 3);
  EXPECT_NEAR(ball.GetTransform().LocalScale().x, scale * 1.35f * 1.35f * 1.35f, 1e-4f);
  EXPECT_FALSE(PointsOf("Grey").isObstacleGiver);
  EXPECT_FALSE(Find("Grey/Giver").ActiveSelf());
  EXPECT_TRUE(PointsOf("Grey").isObstacleExplosion) << "the streak ran on: the hit made it an explosion";

  Touch("Blue", ball);  // an explosion obstacle: its burst sends two paint balls, 0.1 s apart
  Frames(13);
  EXPECT_EQ(pd::FindAllWithTag("ExplosionBall").size(), 2u);

  Touch("Green", MakeBall("Ball", kMagenta));  // a bouncer in the ball's own colour: a miss that still reverts
  EXPECT_EQ(Points::hitsInARow, 0);
  EXPECT_TRUE(PointsOf("Green").isObstacleDeafault);
  EXPECT_TRUE(Part<pd::SpriteRenderer>("Green").Enabled());
  EXPECT_EQ(Part<pd::Collider2D>("Green").material, nullptr);
}

TEST_F(PointsTest, APaintBallScoresAndContinuesTheStreakButNeverChangesKinds) {
  Touch("Red", MakeBall("Ball", kBlue));
  Touch("Green", MakeBall("ExplosionBall", kBlue));
  EXPECT_EQ(LevelScore::score, 25);
  EXPECT_EQ(Points::hitsInARow, 2);
  EXPECT_TRUE(PointsOf("Green").isObstacleDeafault);

  pd::SceneObject& wall = pd::CreateObject("Wall");  // neither a ball nor a paint ball: ignored
  Touch("Grey", wall);
  EXPECT_EQ(LevelScore::score, 25);
  EXPECT_TRUE(SoundsPlayed().size() == 2);
}

TEST_F(PointsTest, ABallFallingOnACanvasObjectPaintsItThroughThePhysicsStep) {
  pd::SceneObject& ball = MakeBall("ExplosionBall", kBlue);
  ball.GetTransform().SetPosition({-9.0f, 3.0f, 0.0f});
  ball.AddComponent<pd::Rigidbody2D>();
  ball.AddComponent<pd::CircleCollider2D>().radius = 0.5f;
  for (int i = 0; i < 120 && LevelScore::score == 0; ++i) Frames(1);
  EXPECT_EQ(LevelScore::score, 10);
  EXPECT_TRUE(pd::SameColor(ColorOf("Red"), kBlue));
}

// The mover reaches A (start − 2 along x) after 1 s, rests 1 s, then takes 2 s per leg
// between A and B; touched, it glides back to its start within a second and stays there.
// Each leg change drops the timer's remainder, so the legs run up to a frame late each.
TEST_F(PointsTest, AMoverTravelsItsLegsAndGlidesHomeWhenTouched) {
  // The stage's 20 frames ran the set-up in frame 18 (0.3 s), which took the first step.
  pd::SceneObject& mover = Find("Mover");
  const float startX = 0.0f;
  auto xAfterSeconds = [&](float seconds) {
    Frames(static_cast<int>(seconds * 60.0f + 0.5f));
    return mover.GetTransform().Position().x - startX;
  };
  const float sinceSetUp = 3 * kFrame;                          // frames 18, 19, 20
  EXPECT_NEAR(xAfterSeconds(0.5f - sinceSetUp), -1.0f, 0.06f);  // half way to A
  EXPECT_NEAR(xAfterSeconds(1.0f), -2.0f, 1e-4f);               // resting at A
  EXPECT_NEAR(xAfterSeconds(1.0f), -1.0f, 0.1f);                // a quarter of A to B
  EXPECT_NEAR(xAfterSeconds(2.0f), 1.0f, 0.15f);                // a quarter of B to A
  EXPECT_NEAR(mover.GetTransform().Position().y, 5.0f, 1e-6f);

  Touch("Mover", MakeBall("Ball", kBlue));
  EXPECT_FALSE(PointsOf("Mover").isObstacleMover);
  xAfterSeconds(1.1f);
  EXPECT_NEAR(mover.GetTransform().Position().x, startX, 1e-4f);
  EXPECT_NEAR(xAfterSeconds(3.0f), 0.0f, 1e-6f) << "a touched mover never moves again";
}

// The burst is reached by type; an explosion obstacle without one says so.
TEST_F(PointsTest, AnExplosionObstacleWithoutItsBurstLogsAWarningNamingIt) {
  for (const char* object : {"Red", "Green", "Grey", "Blue"}) Touch(object, MakeBall("Ball", kMagenta));
  ASSERT_TRUE(PointsOf("Blue").isObstacleExplosion);
  PointsOf("Blue")._paintExplosion = nullptr;
  test_support::DrainLogLines();

  Touch("Blue", MakeBall("Ball", kGreen));

  EXPECT_THAT(test_support::DrainLogLines(),
              testing::Contains(testing::HasSubstr("Points on Blue: an explosion obstacle without a PaintExplosion")));
}

}  // namespace
}  // namespace canvas_test
