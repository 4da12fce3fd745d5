// The score line and bars, the endpoint's opening, the flying popups and the points preview.
#include "canvas/CanvasFixture.h"

namespace canvas_test {
namespace {

using pindrelle::LevelScore;
using pindrelle::ScoreCounter;

// Each test loads the stage itself, because the first one has to store a high score beforehand.
// The helpers look their objects up by path on every call, so they work only after LoadStage.
class ScoreDisplayTest : public CanvasFixture {
 protected:
  std::string ScoreLine() { return Part<pd::Text>("Score").text; }
  float Fill(const std::string& bar) { return Part<pd::Image>(bar).fillAmount; }
  pd::Collider2D& EndCollider() { return Part<pd::Collider2D>("Endpoint"); }
};

TEST_F(ScoreDisplayTest, TheScoreLineAndBarsShowTheScoreAgainstTheRequirementAndTheHighScore) {
  struct Case {
    int storedHighScore;
    int score;
    std::string line;
    float mainFill;
    float highScoreFill;
  };
  // The main bar is score over requirement, 12 / 30 = 0.4, and the other is score over stored high
  // score, 12 / 20 = 0.6. A high score of 0 gives an empty bar, not a division by zero.
  const std::vector<Case> cases = {
      {0, 12, "SCORE: 12 / 30      HS: 0", 0.4f, 0.0f},
      {20, 12, "SCORE: 12 / 30      HS: 20", 0.4f, 0.6f},
      {20, 45, "SCORE: 45 / 30      HS: 20", 1.5f, 2.25f},  // handed on unclamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Must come before LoadStage, since the line written at start already shows the stored value.
    pd::Prefs::SetInt("CanvasStageHS", c.storedHighScore);
    LoadStage();
    EXPECT_EQ(ScoreCounter::levelName, "CanvasStageHS");
    EXPECT_EQ(ScoreCounter::highScoreForThisLevel, c.storedHighScore);
    EXPECT_EQ(ScoreLine(), "SCORE: 0 / 30      HS: " + std::to_string(c.storedHighScore)) << "written at start";
    LevelScore::score = c.score;
    ScoreCounter::UpdateBounceCount();
    Part<ScoreCounter>("Score").UpdateProgressBar();
    EXPECT_EQ(ScoreLine(), c.line);
    EXPECT_FLOAT_EQ(Fill("MainBar"), c.mainFill);
    EXPECT_FLOAT_EQ(Fill("HighScoreBar"), c.highScoreFill);
    // The score is static and the next case expects its line to start at 0.
    LevelScore::score = 0;
  }
}

TEST_F(ScoreDisplayTest, APaintHitRewritesTheScoreLine) {
  LoadStage();
  // A paint ball scores without needing a motor, and Red is worth 10.
  Touch("Red", MakeBall("ExplosionBall", {0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(ScoreLine(), "SCORE: 10 / 30      HS: 0");
  EXPECT_NEAR(Fill("MainBar"), 10.0f / 30.0f, 1e-6f);
}

TEST_F(ScoreDisplayTest, TheEndpointOpensOnceInTheFirstFrameTheScoreReachesTheRequirement) {
  LoadStage();
  EXPECT_EQ(LevelScore::requiredPointsForPublicUse, 30);
  EXPECT_FALSE(EndCollider().Enabled()) << "balls pass the endpoint until it opens";
  // One point short of the requirement, to pin down the exact threshold.
  LevelScore::score = 29;
  Frames(3);
  EXPECT_FALSE(EndCollider().Enabled());
  EXPECT_TRUE(SoundsPlayed().empty());

  LevelScore::score = 30;
  Frames(1);
  EXPECT_TRUE(EndCollider().Enabled());
  EXPECT_TRUE(Part<LevelScore>("Level").wasAnimationActivated);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"soundOfEnoughPoints"});
  Frames(1);
  EXPECT_EQ(Part<pd::Animator>("Endpoint").CurrentState(), "ActivateEndpoint");

  // Falls below 30 and passes it again, which would replay the sound if the opening were not
  // remembered.
  LevelScore::score = 0;
  Frames(5);
  LevelScore::score = 40;
  Frames(5);
  EXPECT_TRUE(EndCollider().Enabled()) << "a drop of the score does not close it";
  EXPECT_TRUE(SoundsPlayed().empty()) << "it opens once";
}

TEST_F(ScoreDisplayTest, APopupGlidesTowardItsCornerShrinksAndGoesAfterAbout2Point14Seconds) {
  LoadStage();
  pd::SceneObject& popupTemplate = pd::engine::TemplateStore::Instance().Get("CanvasPopup");
  // Placed on the corner that popups glide to, so it stays put and shows the shrinking alone.
  pd::SceneObject& still = pd::Instantiate(popupTemplate, {10.0f, 13.0f, 0.0f}, 0.0f);
  pd::SceneObject& moving = pd::Instantiate(popupTemplate, {0.0f, 0.0f, 0.0f}, 0.0f);
  // The object is destroyed during the test, so its life is followed through a Ref and not the
  // plain reference.
  const pd::Ref<pd::SceneObject> stillRef(still);
  Frames(1);
  EXPECT_EQ(still.GetTransform().Position(), (pd::Vec3{10.0f, 13.0f, 0.0f}));
  // One frame covers 1.3 / 60 of the remaining way: about 0.217 in x and 0.282 in y.
  const pd::Vec3 step = pd::Vec3{10.0f, 13.0f, 0.0f} * (kFrame * 1.3f);
  EXPECT_NEAR(moving.GetTransform().Position().x, step.x, 1e-5f);
  EXPECT_NEAR(moving.GetTransform().Position().y, step.y, 1e-5f);
  EXPECT_NEAR(still.GetTransform().LocalScale().x, 1.0f - 0.42f * kFrame, 1e-6f);
  EXPECT_FLOAT_EQ(still.GetTransform().LocalScale().z, 1.0f);

  // 1 + 125 frames are 2.1 s and six more make 2.2 s, on either side of the popup's end.
  Frames(125);  // 2.1 s in all
  EXPECT_TRUE(stillRef);
  Frames(6);  // 2.2 s
  EXPECT_FALSE(stillRef);
}

TEST_F(ScoreDisplayTest, EachTriggerOverlapShowsAPreviewOfTheObjectsWorthForOneSecond) {
  LoadStage();
  auto& preview = Part<pindrelle::ShowObjectPoints>("Preview");
  // Leaves out previews already marked for destruction, which may still be among the roots.
  auto previews = [&] {
    std::vector<pd::SceneObject*> out;
    for (pd::SceneObject* root : world.LiveRoots())
      if (root->Name() == "CanvasPreview(Clone)" && !root->IsDestroyPending()) out.push_back(root);
    return out;
  };
  // Calls the handler directly, so no physics overlap is needed.
  preview.OnTriggerBegin(EndCollider());
  ASSERT_EQ(previews().size(), 1u);
  EXPECT_EQ(PartOf<pd::WorldText>(*previews()[0]).text, "25");
  EXPECT_EQ(previews()[0]->GetTransform().Position(), (pd::Vec3{4.0f, -3.5f, 0.0f}));
  Frames(30);
  preview.OnTriggerBegin(EndCollider());
  EXPECT_EQ(previews().size(), 2u);
  // The first preview is now 62 frames old and gone; the second, at 32 frames, has about half its
  // second left.
  Frames(32);  // 1.03 s after the first
  EXPECT_EQ(previews().size(), 1u);
  Frames(30);
  EXPECT_TRUE(previews().empty());
}

}  // namespace
}  // namespace canvas_test
