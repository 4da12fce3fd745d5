/*
 * Boots one headless game inside this process and drives it with protocol command texts, reading
 * its JSON replies. The constructor builds the runtime, then the hooks, target and session on top
 * of it, sets up the profile and only then loads the level and keeps its fixed numbers. Commands
 * funnel through Handle, which keeps the transcript; Run turns a refusal into an exception, while
 * Read turns it into null. A caller waits for the gate, then calls Play, which drags the aim and
 * leaves the flight to Release.
 */
#include "app/check/LevelRun.h"

#include <cstdlib>
#include <stdexcept>

#include "app/Runtime.h"
#include "app/protocol/HeadlessHooks.h"
#include "app/protocol/ProtocolHooks.h"
#include "app/protocol/ProtocolSession.h"
#include "app/protocol/ProtocolTarget.h"
#include "engine/device/DateTime.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PrefsService.h"

namespace pd::check {

namespace {
// Each frame is handed this same length, so 60 stepped frames stand for one second however fast
// the machine runs them.
constexpr double kFrameSeconds = 1.0 / 60.0;

std::filesystem::path MakeScratchFolder() {
  // mkdtemp writes the folder's final name over the six X's, so the pattern must be a writable
  // string and is itself the result.
  std::string pattern = (std::filesystem::temp_directory_path() / "pindrelle-check-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder under " + pattern);
  return pattern;
}
}  // namespace

struct LevelRun::Target final : app::ProtocolTarget {
  explicit Target(app::Runtime& r) : runtime(r) {}
  engine::World& World() override { return runtime.World(); }
  engine::SceneManager& Scenes() override { return runtime.Scenes(); }
  void Frame() override { runtime.Frame(kFrameSeconds); }
  void Restart() override { runtime.Restart(); }
  app::Runtime& runtime;
};

LevelRun::LevelRun(const std::string& level, std::uint64_t seed, const std::string& clock,
                   const std::string& contentFolder, const ProfileSetup& profile)
    : dataFolder_(MakeScratchFolder()) {
  // Set before the runtime boots, so that SDL picks drivers that need no display or sound device;
  // the 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  app::RuntimeOptions options;
  options.headless = true;
  options.dataFolder = dataFolder_;
  options.contentFolder = contentFolder;
  options.seed = seed;
  options.clock = engine::ParseLocalDateTime(clock);
  runtime_ = std::make_unique<app::Runtime>(options);
  // A fresh profile that lives in memory: trials forked from this process never share a database.
  engine::InstallPrefs(nullptr);
  runtime_->Boot();
  hooks_ = std::make_unique<app::ProtocolHooks>(app::MakeHeadlessHooks(*runtime_));
  target_ = std::make_unique<Target>(*runtime_);
  session_ = std::make_unique<app::ProtocolSession>(*target_, *hooks_);
  if (profile.upgrades > 0) BuyUpgrades(profile.upgrades);
  if (profile.longAimLine) Run("pref set int LongAimLine 1");
  Run("load " + level);
  // An accepted load is not enough: the current scene must carry exactly the name asked for.
  if (Value("get scene").at("name") != level) throw std::runtime_error("the scene " + level + " did not load");
  // The checker proves the canvas: a first level's tutorial (panels that hold the aim, an aim
  // that moves on its own) is switched off, as the plan replay test does. Levels without one
  // answer an error here, which is fine.
  Handle("set object Tutorial active false");
  required_ = Value(R"(get field "HUD/TopBar/Score" LevelScore.pointsNeededToFinishLevel)").get<int>();
  maximumDrag_ = Value("get field GameController BallContorller.maximumDrag").get<double>();
  const nlohmann::json endpoint = Value("get object Endpoint").at("position");
  endpointX_ = endpoint.at(0).get<double>();
  endpointY_ = endpoint.at(1).get<double>();
}

LevelRun::~LevelRun() {
  // The session reaches the runtime through the target, so it goes first, and the runtime goes
  // before the data folder it was given.
  session_.reset();
  runtime_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder_, ignored);
}

std::optional<std::string> LevelRun::Handle(const std::string& command) {
  const bool reading = command.rfind("get ", 0) == 0 || command.rfind("find ", 0) == 0;
  // Recorded before it is sent, so a refused command is kept too. "get scene" is left out, "step
  // 1" goes in.
  if (!reading) transcript_.push_back(command);
  return session_->Handle(command);
}

nlohmann::json LevelRun::Run(const std::string& command) {
  const std::optional<std::string> reply = Handle(command);
  // No reply at all gives a null value rather than an exception, but Value then throws, as it
  // needs a "value" entry.
  if (!reply) return {};
  nlohmann::json answer = nlohmann::json::parse(*reply);
  if (!answer.value("ok", false)) {
    throw std::runtime_error("the game refused '" + command + "': " + answer.value("error", std::string("?")));
  }
  return answer;
}

nlohmann::json LevelRun::Read(const std::string& command) {
  const std::optional<std::string> reply = Handle(command);
  if (!reply) return {};
  nlohmann::json answer = nlohmann::json::parse(*reply);
  if (!answer.value("ok", false)) return {};
  return answer.value("value", nlohmann::json());
}

// Buys each ball upgrade `times` times in the upgrades shop, as a player with the money would.
void LevelRun::BuyUpgrades(int times) {
  Run("load UpgradeSelect");
  Run("pref set int PlayerCurrentMoney 1000000000");
  Step(2);
  const nlohmann::json shops = Value("find component BallUpgradesManager");
  if (shops.empty()) throw std::runtime_error("the upgrades shop has no BallUpgradesManager");
  const std::string shop = "\"" + shops.at(0).get<std::string>() + "\"";
  // Each pass buys one of each kind, so times = 2 makes six calls.
  for (int i = 0; i < times; ++i) {
    for (const char* upgrade : {"UpgradeBounciness", "UpgradeBounces", "UpgradeSpeed"})
      Run("call " + shop + " BallUpgradesManager." + upgrade);
  }
  Step(1);
}

void LevelRun::Step(int frames) {
  // Zero or fewer frames send nothing and leave no line in the transcript.
  if (frames > 0) Run("step " + std::to_string(frames));
}

// These ask the game afresh on each call, and as readings they stay out of the transcript.
int LevelRun::Score() { return Value("get static LevelScore.score").get<int>(); }
int LevelRun::BallsToShoot() { return Value("get field GameController PlayerStats.currentNumberOfBalls").get<int>(); }
bool LevelRun::Won() { return Value("get field GameController PlayerStats.haveWon").get<bool>(); }
bool LevelRun::Lost() { return Value("get field GameController PlayerStats.haveLost").get<bool>(); }
bool LevelRun::GateOpen() { return Value("get static BallContorller.canYouStartAiming").get<bool>(); }

int LevelRun::WaitForGate(int limit) {
  // The gate is asked before each step, so an open one returns 0 with no frame spent. With limit 3
  // and a gate that stays shut, four frames are stepped before the -1.
  for (int frames = 0; frames <= limit; ++frames) {
    if (GateOpen()) return frames;
    Step(1);
  }
  return -1;
}

ShotOutcome LevelRun::Play(const Shot& shot, int limit) {
  Run("pointer down " + Coordinate(shot.touchX) + " " + Coordinate(shot.touchY));
  Step(1);
  Run("pointer move " + Coordinate(shot.toX) + " " + Coordinate(shot.toY));
  // The frame after the touch already counts towards the hold: 15 means 1 frame before the move
  // and 14 after it.
  Step(shot.hold - 1);
  return Release(limit);
}

ShotOutcome LevelRun::Release(int limit) {
  Run("pointer up");
  // Lets the game take in the release before its gate is asked; this frame is not counted in the
  // outcome.
  Step(1);
  ShotOutcome outcome;
  for (; outcome.frames < limit; ++outcome.frames) {
    // The single = signs store the answers. A win ends the test at once, so lost then stays false.
    if ((outcome.won = Won()) || (outcome.lost = Lost()) || GateOpen()) break;
    Step(1);
  }
  // A break leaves frames below the limit, so reaching it means no check saw an end.
  outcome.stuck = outcome.frames >= limit;
  outcome.score = Score();
  return outcome;
}

}  // namespace pd::check
