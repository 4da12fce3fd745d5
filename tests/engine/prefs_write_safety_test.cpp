// The stored data's promises about writes: a group is stored all or none (even across a kill),
// a refused write is never lost for the run nor reported as done, and a log that is not the
// database's own never replaces its values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/events/EventLog.h"
#include "engine/prefs/PrefsService.h"
#include "engine/prefs/SqlitePrefs.h"
#include "platform/Prefs.h"
#include "support/TempFolder.h"

namespace pd::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test_support::TempFolder;  // a fresh folder per test, removed afterwards

std::vector<json> EventsOfKind(const json& events, const std::string& kind) {
  std::vector<json> found;
  for (const json& e : events)
    if (e.value("kind", "") == kind) found.push_back(e);
  return found;
}

// A second connection holding the write lock, as another process would; an exclusive one
// (exclusive locking mode) keeps even readers out, so the store cannot open at all.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& file, bool exclusive = false) {
    sqlite3_open(file.c_str(), &db_);
    if (exclusive) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~LockHolder() { sqlite3_close_v2(db_); }
  void Release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

class PrefsWriteSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLog::SetEnabled(true);
    EventLog::Drain();
  }
  void TearDown() override {
    InstallPrefs(nullptr);
    EventLog::SetEnabled(false);
  }
  void InstallDatabase(const fs::path& folder) {
    auto store = std::make_unique<SqlitePrefs>();
    ASSERT_TRUE(store->Open(folder));
    InstallPrefs(std::move(store));
  }
  fs::path File() const { return folder_.path / "prefs.sqlite"; }

  TempFolder folder_;
};

TEST_F(PrefsWriteSafetyTest, AGroupIsHeldUntilItEndsThenStoredTogether) {
  InstallDatabase(folder_.path);
  {
    const Prefs::WriteGroup outer;
    Prefs::SetInt("Level1HS", 120);
    {
      const Prefs::WriteGroup inner;
      Prefs::SetInt("PlayerCurrentMoney", 120);
    }
    EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 120) << "reads inside the group see its writes";
    EXPECT_FALSE(InstalledPrefs().Find("PlayerCurrentMoney")) << "an inner group's end stores nothing yet";
  }
  EXPECT_EQ(HeldPrefCount(), 0u);
  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("Level1HS", 0), 120);
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 120);
}

// A child writes a group of four and is killed as it is about to write the last: a restart
// finds none of them, not the first three.
TEST_F(PrefsWriteSafetyTest, AKillInsideAGroupLeavesNoneOfItsValues) {
  InstallDatabase(folder_.path);
  Prefs::SetInt("PlayerCurrentMoney", 5);
  InstallPrefs(nullptr);
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SqlitePrefs::InstallBeforeWritingKey([](std::string_view key) {
      if (key == "PlayerCurrentMoney") std::raise(SIGKILL);
    });
    auto store = std::make_unique<SqlitePrefs>();
    if (!store->Open(folder_.path)) _exit(2);
    InstallPrefs(std::move(store));
    {
      const Prefs::WriteGroup win;
      Prefs::SetInt("TotalScoreLeaderboard", 300);
      Prefs::SetInt("Level1HS", 300);
      Prefs::SetInt("Level2Lock", 1);
      Prefs::SetInt("PlayerCurrentMoney", 305);
    }
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 5);
  for (const char* key : {"TotalScoreLeaderboard", "Level1HS", "Level2Lock"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

// The store locked by another process past its wait: the value stays for the run, the
// failure is reported, the player is told once, and the next chance stores everything held.
TEST_F(PrefsWriteSafetyTest, ARefusedWriteIsHeldReportedOnceAndRetried) {
  InstallDatabase(folder_.path);
  LockHolder other(File());

  const WriteFailure failure = WritePref("Probe", std::int32_t{77});
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("locked"), std::string::npos) << *failure;
  Prefs::SetInt("GemAmount", 3);
  EXPECT_EQ(Prefs::GetInt("Probe", 0), 77);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 3);
  EXPECT_EQ(HeldPrefCount(), 2u);
  const std::vector<json> notices = EventsOfKind(EventLog::Drain(), "message");
  ASSERT_EQ(notices.size(), 1u) << "told once while the store stays unwritable";
  EXPECT_EQ(notices[0]["text"].get<std::string>().rfind(std::string(kCannotSaveNotice), 0), 0u) << notices[0];

  other.Release();
  EXPECT_FALSE(RetryHeldPrefs());
  EXPECT_EQ(HeldPrefCount(), 0u);
  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("Probe", 0), 77);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 3);
}

// Held writes are tried again at every write, so a lock held elsewhere must not stall each
// one for long: eight writes under another process's lock cost a frame or two, not seconds.
TEST_F(PrefsWriteSafetyTest, WritesUnderAnotherProcesssLockDoNotStallTheirFrames) {
  InstallDatabase(folder_.path);
  LockHolder other(File());
  const auto start = std::chrono::steady_clock::now();
  for (std::int32_t i = 0; i < 8; ++i) EXPECT_TRUE(WritePref("Probe" + std::to_string(i), i));
  const auto spent = std::chrono::steady_clock::now() - start;
  // A generous bound for a loaded machine: the old wait of 250 ms a write took 2 s here.
  EXPECT_LT(spent, std::chrono::milliseconds(1000));
  EXPECT_EQ(HeldPrefCount(), 8u);
  other.Release();
  EXPECT_FALSE(RetryHeldPrefs());
  EXPECT_EQ(InstalledPrefs().All().size(), 8u);
}

TEST_F(PrefsWriteSafetyTest, AStoreThatCannotOpenRefusesWritesAndOpensWhenItCan) {
  const fs::path blocker = folder_.path / "not-a-folder";
  std::ofstream(blocker) << "a file where the data folder should be";
  EXPECT_FALSE(InstallDatabasePrefs(blocker));
  const WriteFailure failure = WritePref("Probe", std::int32_t{1});
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find(blocker.string()), std::string::npos) << *failure;
  EXPECT_EQ(Prefs::GetInt("Probe", 0), 1);

  fs::remove(blocker);
  EXPECT_FALSE(WritePref("Other", std::int32_t{2})) << "the next write opens the store and stores both";
  InstallDatabase(blocker);
  EXPECT_EQ(Prefs::GetInt("Probe", 0), 1);
  EXPECT_EQ(Prefs::GetInt("Other", 0), 2);
}

// The store locked by another process at start, as in a second game or a backup tool: the
// run reads defaults and computes from them (a win pays default + score, the daily gem makes
// 1). Once the store opens it is read before anything held goes in, and the stored values
// stand: the held values, all computed from defaults, are dropped.
TEST_F(PrefsWriteSafetyTest, AStoreLockedAtStartKeepsItsValuesOverWritesComputedFromDefaults) {
  InstallDatabase(folder_.path);
  Prefs::SetInt("PlayerCurrentMoney", 1234);
  Prefs::SetInt("GemAmount", 55);
  InstallPrefs(nullptr);
  EventLog::Drain();
  auto other = std::make_unique<LockHolder>(File(), true);

  EXPECT_FALSE(InstallDatabasePrefs(folder_.path));
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 0) << "nothing to read yet";
  Prefs::SetInt("GemAmount", Prefs::GetInt("GemAmount", 0) + 1);
  {
    const Prefs::WriteGroup win;
    Prefs::SetInt("Level1HS", 475);
    Prefs::SetInt("Level2Lock", 1);
    Prefs::SetInt("PlayerCurrentMoney", Prefs::GetInt("PlayerCurrentMoney", 0) + 475);
  }
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 475) << "the run sees its own writes meanwhile";
  EXPECT_TRUE(RetryHeldPrefs()) << "still locked";
  const std::vector<json> notices = EventsOfKind(EventLog::Drain(), "message");
  ASSERT_EQ(notices.size(), 1u) << "told once, at start";
  EXPECT_NE(notices[0]["text"].get<std::string>().find("locked"), std::string::npos) << notices[0];

  other.reset();
  EXPECT_FALSE(RetryHeldPrefs()) << "the pause, the quit or a scene load opens it";
  EXPECT_EQ(HeldPrefCount(), 0u);
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 1234);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 55);
  for (const char* key : {"Level1HS", "Level2Lock"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;

  // The running scene may still hold numbers computed from defaults: refused until the next.
  const WriteFailure stale = WritePref("GemAmount", std::int32_t{6});
  ASSERT_TRUE(stale);
  EXPECT_NE(stale->find("kept"), std::string::npos) << *stale;
  EXPECT_FALSE(WritePref("ChosenBallTrail", std::int32_t{2})) << "a key the run never read is written";
  {
    const Prefs::WriteGroup reward;  // an event is never stored in part
    Prefs::SetInt("DayOfReward", 2);
    Prefs::SetInt("GemAmount", 57);
  }
  EXPECT_FALSE(Prefs::HasKey("DayOfReward"));
  PrefsSceneLeaving();
  PrefsSceneEntered();
  EXPECT_FALSE(WritePref("GemAmount", std::int32_t{56}));

  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 1234);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 56);
  EXPECT_EQ(Prefs::GetInt("ChosenBallTrail", 0), 2);
}

// Nothing the run read or wrote while the store was locked is in it: what was held was
// computed from what the store really holds, and goes in once a scene load opens it; the new
// scene then reads the stored values.
TEST_F(PrefsWriteSafetyTest, AStoreLockedAtStartTakesTheHeldWritesWhenNothingClashes) {
  InstallDatabase(folder_.path);
  Prefs::SetInt("TrailLock3", 1);
  InstallPrefs(nullptr);
  auto other = std::make_unique<LockHolder>(File(), true);
  EXPECT_FALSE(InstallDatabasePrefs(folder_.path));
  Prefs::SetInt("Level1HS", std::max(Prefs::GetInt("Level1HS", 0), 300));
  other.reset();
  EXPECT_FALSE(InstalledPrefs().IsReadable()) << "reads alone do not open the store";
  PrefsSceneLeaving();
  EXPECT_EQ(Prefs::GetInt("TrailLock3", 0), 1) << "the new scene reads the player's values";
  PrefsSceneEntered();
  EXPECT_EQ(HeldPrefCount(), 0u);
  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("Level1HS", 0), 300);
  EXPECT_EQ(Prefs::GetInt("TrailLock3", 0), 1);
}

// Another database's log, left unchecked in the same folder: theirs must not replace ours.
TEST_F(PrefsWriteSafetyTest, AnotherDatabasesLogIsMovedAsideAndOursKept) {
  InstallDatabase(folder_.path);
  Prefs::SetInt("PlayerCurrentMoney", 10);
  InstallPrefs(nullptr);  // closed cleanly: no log left

  const TempFolder theirs;
  {
    SqlitePrefs other;
    ASSERT_TRUE(other.Open(theirs.path));
    other.Write("PlayerCurrentMoney", std::int32_t{999999});
    fs::copy_file(theirs.path / "prefs.sqlite-wal", folder_.path / "prefs.sqlite-wal",
                  fs::copy_options::overwrite_existing);
  }
  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 10);
  bool movedAside = false;
  for (const auto& entry : fs::directory_iterator(folder_.path))
    movedAside = movedAside || entry.path().filename().string().ends_with("-wal");
  EXPECT_TRUE(movedAside);
  bool warned = false;
  for (const json& line : EventsOfKind(EventLog::Drain(), "log"))
    warned = warned || line["text"].get<std::string>().find("another database") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(PrefsWriteSafetyTest, ALogThatIsNoLogIsMovedAsideAndTheValuesStay) {
  InstallDatabase(folder_.path);
  Prefs::SetInt("GemAmount", 4);
  InstallPrefs(nullptr);
  std::ofstream(folder_.path / "prefs.sqlite-wal", std::ios::binary) << std::string(4096, 'w');
  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 4);
  EXPECT_FALSE(fs::exists(folder_.path / "prefs.sqlite-wal") && fs::file_size(folder_.path / "prefs.sqlite-wal") > 0);
}

// A row written by hand with a 64-bit integer is not ours to read back wrapped.
TEST_F(PrefsWriteSafetyTest, AnIntegerPast32BitsReadsAsAbsent) {
  InstallDatabase(folder_.path);
  Prefs::SetInt("PlayerCurrentMoney", 1);
  InstallPrefs(nullptr);
  sqlite3* db = nullptr;
  sqlite3_open(File().c_str(), &db);
  sqlite3_exec(db, "UPDATE prefs SET value = 4294967296000 WHERE key = 'PlayerCurrentMoney'", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  InstallDatabase(folder_.path);
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", -1), -1);
}

}  // namespace
}  // namespace pd::engine
