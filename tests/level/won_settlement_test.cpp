// The settlement of a won level: texts, the stored high score, the money the level state pays,
// the leaderboard total and its report, the next level unlocked; a second settlement of the
// same win; and the won panel's buttons and congratulation line.
#include <set>

#include "level/WinTestWorld.h"

namespace level_test {
namespace {

using pindrelle::LevelScore;

class LevelWonTest : public WinTestWorld {
 protected:
  /// Loads Level1 with a stored best, money and leaderboard total, signed in or not.
  void LoadWith(int best, int money, int total, bool signedIn) {
    pd::Prefs::DeleteAll();
    pd::Prefs::SetInt("Level1HS", best);
    pd::Prefs::SetInt("PlayerCurrentMoney", money);
    pd::Prefs::SetInt("TotalScoreLeaderboard", total);
    games.SetSignedIn(signedIn);
    LoadLevel();
    Drain();
  }
  /// A win at the endpoint with score points before the bonus and every ball launched.
  void WinWith(int score) {
    Stats().UseBalls(3);
    LevelScore::score = score;
    TouchEndpoint();
  }
  /// Answers the pending score report and delivers the answer, as the next frame would.
  void AnswerReport(bool success) {
    games.EndReport(success);
    games.Pump();
  }
};

TEST_F(LevelWonTest, AWinSettlesTextsHighScoreMoneyTotalAndUnlockAgainstTheBestAtLoad) {
  struct Case {
    const char* name;
    int best, score;
    const char* headline;
    int improvement;
  };
  const Case cases[] = {
      {"first win pays and counts the whole score", 0, 120, "New High Score: 120", 120},
      {"a better score counts the improvement", 100, 130, "New High Score: 130", 30},
      {"an equal score changes nothing", 120, 120, "Score: 120", 0},
      {"a lower score changes nothing", 120, 90, "Score: 90", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadWith(c.best, 7, 500, false);
    WinWith(c.score);

    EXPECT_EQ(TextOf("Canvas/Won/Headline"), c.headline);
    EXPECT_EQ(TextOf("Canvas/Won/Base"), std::to_string(c.score));
    EXPECT_EQ(TextOf("Canvas/Won/Bonus"), "0");
    EXPECT_EQ(TextOf("Canvas/Won/Total"), std::to_string(c.improvement));
    EXPECT_EQ(TextOf("Canvas/Won/Coins"), "\u25b6 Video: +" + std::to_string(c.score) + " coins");
    EXPECT_EQ(Find("Canvas/Won/GemsOffer").ActiveSelf(), c.improvement > 0);
    EXPECT_EQ(pd::Prefs::GetInt("PlayerCurrentMoney"), 7 + c.improvement) << "paid once, by the level state";
    EXPECT_EQ(pd::Prefs::GetInt("TotalScoreLeaderboard"), 500 + c.improvement);
    EXPECT_EQ(pd::Prefs::GetInt("Level1HS"), std::max(c.best, c.score));
    EXPECT_EQ(pd::Prefs::GetInt("Level2Lock"), 1);
    EXPECT_TRUE(ReportsIn(Drain()).empty()) << "signed out: stored, not reported";
  }
}

TEST_F(LevelWonTest, ANewHighScoreWhileSignedInReportsTheWholeTotalAndLogsTheAnswer) {
  for (const bool success : {true, false}) {
    LoadWith(0, 0, 300, true);  // 300 raised earlier while signed out
    WinWith(120);
    const std::vector<nlohmann::json> reports = ReportsIn(Drain());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["score"], 420);
    AnswerReport(success);
    const std::string flag = success ? "True" : "False";
    EXPECT_EQ(LogTexts(Drain()),
              std::vector<std::string>{"Reporting to leaderboard was a " + flag + ". Reported score of 420"});
  }

  LoadWith(420, 0, 420, true);
  WinWith(420);
  EXPECT_TRUE(ReportsIn(Drain()).empty()) << "no new high score, no report";
}

// Settling the same win again (a reward after it) writes the texts, the high score and the
// unlock again, but raises the total only by what this visit of the level has not counted.
TEST_F(LevelWonTest, SettlingAgainInTheSameLevelCountsAnImprovementOnce) {
  LoadWith(100, 0, 1000, true);
  WinWith(150);
  ASSERT_EQ(pd::Prefs::GetInt("TotalScoreLeaderboard"), 1050);
  Drain();

  pd::Prefs::SetInt("Level2Lock", 0);
  Won().HandleLevelWon();
  EXPECT_EQ(pd::Prefs::GetInt("TotalScoreLeaderboard"), 1050);
  EXPECT_EQ(TextOf("Canvas/Won/Headline"), "New High Score: 150");
  EXPECT_EQ(TextOf("Canvas/Won/Total"), "50");
  EXPECT_EQ(pd::Prefs::GetInt("Level1HS"), 150);
  EXPECT_EQ(pd::Prefs::GetInt("Level2Lock"), 1);
  std::vector<nlohmann::json> reports = ReportsIn(Drain());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["score"], 1050);

  LevelScore::score = 180;  // a settlement with a higher score counts only the rest
  Won().HandleLevelWon();
  EXPECT_EQ(pd::Prefs::GetInt("TotalScoreLeaderboard"), 1080);
  EXPECT_EQ(TextOf("Canvas/Won/Total"), "80");
  EXPECT_EQ(pd::Prefs::GetInt("Level1HS"), 180);

  LoadWith(180, 0, 1080, false);  // the next visit compares with the best stored by the last
  WinWith(200);
  EXPECT_EQ(pd::Prefs::GetInt("TotalScoreLeaderboard"), 1100);
}

TEST_F(LevelWonTest, ALevelWithoutHighScoreIsNotSettled) {
  LoadWith(0, 0, 0, true);
  pd::Destroy(Find("Settlement"));
  Frames(1);
  LevelScore::score = 90;
  Won().HandleLevelWon();
  const Recorded recorded = Drain();
  EXPECT_TRUE(ReportsIn(recorded).empty());
  ASSERT_EQ(recorded.logs.size(), 1u);
  EXPECT_EQ(recorded.logs[0]["level"], "error");
  EXPECT_NE(recorded.logs[0]["text"].get<std::string>().find("no HighScore"), std::string::npos);
  EXPECT_EQ(pd::Prefs::GetInt("Level1HS"), 0);
  EXPECT_EQ(pd::Prefs::GetInt("TotalScoreLeaderboard"), 0);
  EXPECT_FALSE(pd::Prefs::HasKey("Level2Lock"));
}

TEST_F(LevelWonTest, ThePanelButtonsToggleTheBackgroundThePaintingAndRemoveTheGemsOffer) {
  LoadLevel();
  pindrelle::LevelWon& won = Won();
  const pd::Color dark{0.22f, 0.22f, 0.22f, 1.0f};
  const pd::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const pd::Color black{0.0f, 0.0f, 0.0f, 1.0f};
  won.BacgroundColorController();
  EXPECT_TRUE(won.isBackgroundDark);
  EXPECT_EQ(Part<pd::SpriteRenderer>("Backdrop").color, dark);
  EXPECT_EQ(Part<pd::Image>("Canvas/Won/Switch").color, white);
  won.BacgroundColorController();
  EXPECT_FALSE(won.isBackgroundDark);
  EXPECT_EQ(Part<pd::SpriteRenderer>("Backdrop").color, white);
  EXPECT_EQ(Part<pd::Image>("Canvas/Won/Switch").color, black);

  pd::Transform& panel = Find("Canvas/Won").GetTransform();
  panel.SetLocalPosition({});  // shown after a win
  won.ShowHidePainting();
  EXPECT_EQ(panel.LocalPosition(), (pd::Vec3{0.0f, 1000.0f, 0.0f}));
  EXPECT_TRUE(won.paintingShown);
  won.ShowHidePainting();
  EXPECT_EQ(panel.LocalPosition(), pd::Vec3{});
  EXPECT_FALSE(won.paintingShown);

  Find("Canvas/Won/GemsOffer").SetActive(true);
  won.DisableRewardAfterClick();
  EXPECT_FALSE(Find("Canvas/Won/GemsOffer").ActiveSelf());
}

// The panel comes on 0.6 s of game time into the level; its line is drawn then.
TEST_F(LevelWonTest, TheCongratulationLineIsOneOfTheOptionsEachWithItsChance) {
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    pd::engine::SeedRandom(seed);
    LoadLevel();
    Frames(40);
    ASSERT_TRUE(Find("Canvas/Won").ActiveSelf());
    seen.insert(TextOf("Canvas/Won/Line"));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Well done!", "Bravo!", "Lovely!"}));

  pd::SceneObject& bare = pd::CreateObject("Bare");
  auto& line = bare.AddComponent<pd::Text>();
  line.text = "kept";
  bare.AddComponent<pindrelle::VictoryTextHandler>().victoryText = &line;
  Drain();
  Frames(1);
  EXPECT_EQ(line.text, "kept");
  const Recorded recorded = Drain();
  ASSERT_EQ(recorded.logs.size(), 1u);
  EXPECT_EQ(recorded.logs[0]["level"], "warning");
}

}  // namespace
}  // namespace level_test
