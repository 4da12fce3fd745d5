// The preferences store: typed reads with defaults through pd::Prefs on both stores, and the
// database's durability and recovery from damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "engine/events/EventLog.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PrefsJson.h"
#include "engine/prefs/PrefsService.h"
#include "engine/prefs/SqlitePrefs.h"
#include "platform/Prefs.h"
#include "support/TempFolder.h"
#include "support/RunState.h"
#include "support/TempFiles.h"

namespace pd::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test_support::TempFolder;  // a fresh folder per test, removed afterwards

using test_support::ReadFile;

// Binary mode keeps the bytes as given and trunc drops what the file held before. The stream is a
// temporary, so it is flushed and closed when the statement ends, and a later open sees the whole
// content.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The log records among the drained events.
std::vector<json> LogLines(const json& events, const std::string& level) {
  // Matching events are copied, so callers can pass the temporary that Drain() returns and keep
  // the result. An event lacking "kind" or "level" reads as "" and is skipped instead of throwing.
  std::vector<json> lines;
  for (const json& e : events) {
    if (e.value("kind", "") == "log" && e.value("level", "") == level) lines.push_back(e);
  }
  return lines;
}

// The databases moved aside (their -wal and -shm companions not counted).
std::vector<fs::path> DamagedFiles(const fs::path& folder) {
  // directory_iterator gives no particular order, so callers check that exactly one file was found
  // before they use the first.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Tests run on the facade with the event log on; the facade is left on a fresh memory store.
class PrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLog::SetEnabled(true);
    // Throws away events left from before the test, so that a count such as "exactly one warning"
    // speaks of this test alone.
    EventLog::Drain();
  }
  void TearDown() override { test_support::ResetRunState(); }

  // Opens a database store in the folder and installs it behind pd::Prefs.
  void InstallDatabase() {
    auto store = std::make_unique<SqlitePrefs>();
    // A failed ASSERT leaves only this helper, before InstallPrefs is reached: the store installed
    // earlier stays behind the facade and the test body goes on.
    ASSERT_TRUE(store->Open(folder_.path));
    InstallPrefs(std::move(store));
  }
  // Closes the installed database and opens the file again, as a new run would.
  void Reopen() {
    // The old store has to go first: InstallDatabase opens the new one before it replaces the
    // installed one, so without this line two connections would be open on the file at once.
    InstallPrefs(nullptr);
    InstallDatabase();
  }
  fs::path DatabaseFile() const { return folder_.path / "prefs.sqlite"; }

  TempFolder folder_;
};

// ---- The facade, on the in-memory store and on the database -------------------------------

enum class StoreKind { Memory, Database };

// Each TEST_P below runs once for every StoreKind, so its expectations must hold for both stores
// alike.
class PrefsFacadeTest : public PrefsFixture, public ::testing::WithParamInterface<StoreKind> {
 protected:
  void SetUp() override {
    PrefsFixture::SetUp();
    // The Memory case installs nothing and relies on a memory store already being behind the
    // facade, as TearDown leaves it.
    if (GetParam() == StoreKind::Database) InstallDatabase();
  }
};

// The lambda supplies the last part of the test name, giving for example
// Stores/PrefsFacadeTest.KeysAreStoredVerbatim/Memory instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsFacadeTest, ::testing::Values(StoreKind::Memory, StoreKind::Database),
                         [](const auto& test) { return test.param == StoreKind::Memory ? "Memory" : "Database"; });

TEST_P(PrefsFacadeTest, AbsentKeysReadTheirDefaults) {
  EXPECT_FALSE(Prefs::HasKey("PlayerCurrentMoney"));
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 0);
  // Defaults other than zero show that the caller's own value comes back, and not merely an empty
  // one of the type.
  EXPECT_EQ(Prefs::GetInt("NumberOfBounces", 4), 4);
  EXPECT_EQ(Prefs::GetFloat("BallSize", 15.0f), 15.0f);
  EXPECT_EQ(Prefs::GetString("ShowAds", "true"), "true");
  EXPECT_EQ(Prefs::GetString("ShowAds"), "");
}

TEST_P(PrefsFacadeTest, EachTypeReadsBackAndOtherTypesReadTheDefault) {
  Prefs::SetInt("Money", -123456);
  Prefs::SetFloat("Bounce", 0.55f);
  Prefs::SetString("ShowAds", "false");

  EXPECT_EQ(Prefs::GetInt("Money", 7), -123456);
  // The default differs from what a conversion would give: -123456 turned into a float would be
  // -123456.0, not 2.5. The other cross-type reads work the same way.
  EXPECT_EQ(Prefs::GetFloat("Money", 2.5f), 2.5f);
  EXPECT_EQ(Prefs::GetString("Money", "d"), "d");

  EXPECT_EQ(Prefs::GetFloat("Bounce", 0.0f), 0.55f);
  EXPECT_EQ(Prefs::GetInt("Bounce", 9), 9);
  EXPECT_EQ(Prefs::GetString("Bounce", "d"), "d");

  EXPECT_EQ(Prefs::GetString("ShowAds", "true"), "false");
  EXPECT_EQ(Prefs::GetInt("ShowAds", 3), 3);
  EXPECT_EQ(Prefs::GetFloat("ShowAds", 1.5f), 1.5f);

  for (const char* key : {"Money", "Bounce", "ShowAds"}) EXPECT_TRUE(Prefs::HasKey(key)) << key;
  EXPECT_TRUE(LogLines(EventLog::Drain(), "warning").empty()) << "a read of another type logs nothing";
}

TEST_P(PrefsFacadeTest, ValuesKeepEveryBit) {
  const std::int32_t ints[] = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  for (const std::int32_t v : ints) {
    Prefs::SetInt("i", v);
    // 42 is not among the values tried, so a read that missed the key and fell back to its default
    // could not pass.
    EXPECT_EQ(Prefs::GetInt("i", 42), v);
  }
  // These are values that a detour through decimal text or a flush to zero could change: 0.1f has
  // no exact binary form, and 1e-45f rounds to the smallest denormal.
  const float floats[] = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(), 10.5f};
  for (const float v : floats) {
    Prefs::SetFloat("f", v);
    const float back = Prefs::GetFloat("f", 42.0f);
    EXPECT_EQ(back, v);
    // -0.0f == 0.0f is true, so the comparison above cannot tell whether the sign was lost.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
  }
  Prefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result. The default 1.0f
  // is no NaN, so falling back to it fails here.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("f", 1.0f)));

  // Quotes and SQL text would break a statement that had values pasted into it, and "1e3" and " 12
  // " would change if a column turned text into numbers. The explicit length 10 counts 3 + 1 + 6
  // bytes; without it the string would end at the nul, after 3.
  const std::string texts[] = {"",
                               "it's \"quoted\"",
                               "'); DROP TABLE prefs; --",
                               "1e3",
                               " 12 ",
                               "gr\xC3\xBC\xC3\x9F",
                               std::string("nul\0inside", 10)};
  for (const std::string& v : texts) {
    Prefs::SetString("t", v);
    EXPECT_EQ(Prefs::GetString("t", "default"), v);
  }
}

TEST_P(PrefsFacadeTest, KeysAreStoredVerbatim) {
  const std::string keys[] = {"Level3HS", "level3hs", "a'b", "x\"; DELETE FROM prefs; --", "SelectableColor0(Clone)",
                              "", "with space", std::string("k\0ey", 4)};
  std::int32_t n = 0;
  // Every key gets its own number, 1 to 8. If two keys were folded together, say by ignoring case
  // in "Level3HS" and "level3hs", the later write would show up under the earlier key.
  for (const std::string& key : keys) Prefs::SetInt(key, ++n);
  n = 0;
  for (const std::string& key : keys) EXPECT_EQ(Prefs::GetInt(key, -1), ++n) << key;
  EXPECT_EQ(InstalledPrefs().All().size(), std::size(keys));
  // "a" is what would be left of "a'b" if the key were cut at its quote.
  EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST_P(PrefsFacadeTest, WritingAnotherTypeReplacesTheKey) {
  Prefs::SetInt("k", 5);
  Prefs::SetString("k", "five");
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  EXPECT_EQ(Prefs::GetString("k", ""), "five");
  // The full listing shows a single entry of type text, so the integer is not kept beside it under
  // the same key.
  EXPECT_EQ(PrefsToJson(InstalledPrefs().All()), json::parse(R"({"k": {"type": "text", "value": "five"}})"));
}

TEST_P(PrefsFacadeTest, DeleteAllForgetsEveryKeyAndWritesGoOn) {
  Prefs::SetInt("HasAcceptedTermsAndPrivacyPolica", 1);
  Prefs::SetString("ShowAds", "false");
  Prefs::SetFloat("BallMass", 9.5f);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("HasAcceptedTermsAndPrivacyPolica"));
  EXPECT_EQ(Prefs::GetString("ShowAds", "true"), "true");
  EXPECT_EQ(Prefs::GetFloat("BallMass", 10.0f), 10.0f);
  EXPECT_TRUE(InstalledPrefs().All().empty());
  // A write after the wipe shows that the store is still usable, not just empty.
  Prefs::SetInt("GemAmount", 3);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 3);
}

TEST_P(PrefsFacadeTest, ListsEveryKeyInOrderForTheProtocol) {
  Prefs::SetString("ShowAds", "false");
  Prefs::SetInt("GemAmount", 12);
  Prefs::SetFloat("BallSize", 10.5f);
  // 10.5 is exact in binary, so the stored float widened to double equals the parsed number. A
  // value like 0.55f would not: widened, it differs from the double 0.55.
  EXPECT_EQ(PrefsToJson(InstalledPrefs().All()), json::parse(R"({
    "BallSize": {"type": "float", "value": 10.5},
    "GemAmount": {"type": "int", "value": 12},
    "ShowAds": {"type": "text", "value": "false"}})"));
  // The keys were written as ShowAds, GemAmount, BallSize, so BallSize in front means order by
  // key, not by time of writing.
  EXPECT_EQ(PrefsToJson(InstalledPrefs().All()).begin().key(), "BallSize");
}

// ---- The database -----------------------------------------------------------------------

using PrefsDatabaseTest = PrefsFixture;

TEST_F(PrefsDatabaseTest, ValuesSurviveAReopen) {
  InstallDatabase();
  Prefs::SetInt("Level1Lock", 1);
  Prefs::SetFloat("BouncinessUpgrade", 0.55f);
  Prefs::SetString("ShowAds", "false");
  CheckpointPrefs();
  Reopen();
  EXPECT_EQ(Prefs::GetInt("Level1Lock", 0), 1);
  EXPECT_EQ(Prefs::GetFloat("BouncinessUpgrade", 0.5f), 0.55f);
  EXPECT_EQ(Prefs::GetString("ShowAds", "true"), "false");
  // Reopening its own file must not make the store take it for a damaged or foreign one.
  EXPECT_TRUE(LogLines(EventLog::Drain(), "warning").empty());
}

TEST_F(PrefsDatabaseTest, TheLastWriteBeforeAKillIsKept) {
  fflush(nullptr);  // the child must not flush the parent's buffered output again
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SqlitePrefs store;
    // _exit skips the test framework's and the parent's cleanup in the child. Codes 2 (open
    // failed) and 3 (the kill did not happen) appear in the parent's "child status" message.
    if (!store.Open(folder_.path)) _exit(2);
    for (std::int32_t i = 1; i <= 50; ++i) store.Write("PlayerCurrentMoney", i);
    store.Write("ShowAds", std::string("false"));
    // SIGKILL cannot be caught, so no destructor runs and the database is never closed. A clean
    // close would normally fold the -wal into the main file and delete it.
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  // Checked before InstallDatabase, because opening and closing the database may empty or remove
  // the log.
  EXPECT_GT(fs::file_size(folder_.path / "prefs.sqlite-wal"), 0u) << "the writes were only in the log";

  InstallDatabase();
  EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 50);
  EXPECT_EQ(Prefs::GetString("ShowAds", "true"), "false");
}

TEST_F(PrefsDatabaseTest, AGarbageFileIsMovedAsideAndAFreshStoreStarts) {
  // A SQLite file starts with a fixed header text; a run of 'x' fails that test at once, which
  // yields the "not a database" message expected below.
  const std::string garbage(8192, 'x');
  WriteFile(DatabaseFile(), garbage);
  WriteFile(folder_.path / "prefs.sqlite-wal", "stale log");

  InstallDatabase();
  const std::vector<json> warnings = LogLines(EventLog::Drain(), "warning");
  ASSERT_EQ(warnings.size(), 1u);
  const std::string text = warnings[0]["text"];
  EXPECT_NE(text.find(DatabaseFile().string()), std::string::npos) << text;
  EXPECT_NE(text.find("not a database"), std::string::npos) << text;

  const std::vector<fs::path> aside = DamagedFiles(folder_.path);
  ASSERT_EQ(aside.size(), 1u);
  const fs::path& moved = aside[0];
  EXPECT_EQ(ReadFile(moved), garbage);
  EXPECT_EQ(ReadFile(moved.string() + "-wal"), "stale log") << "the -wal goes with its database";
  EXPECT_NE(text.find(moved.string()), std::string::npos) << text;

  EXPECT_EQ(Prefs::GetInt("GemAmount", 4), 4);
  Prefs::SetInt("GemAmount", 9);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 9);
  // The second open finds the fresh store in order: nothing more is moved aside or warned about.
  EXPECT_TRUE(LogLines(EventLog::Drain(), "warning").empty());
}

// Makes a database file holding many keys, then overwrites the pages after the first.
void WriteDamagedPages(const fs::path& folder) {
  {
    // The inner scope closes the store before the file is read, so the rows are in the main file
    // and not only in the -wal.
    SqlitePrefs store;
    ASSERT_TRUE(store.Open(folder));
    for (int i = 0; i < 400; ++i) store.Write("key" + std::to_string(i), std::string(40, 'v'));
  }
  const fs::path file = folder / "prefs.sqlite";
  std::string bytes = ReadFile(file);
  // 400 values of 40 bytes make 16000 bytes before any keys, well past three pages of 4096, so
  // there are several pages to overwrite.
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // The first page keeps the header and schema, so the file still passes for a database and the
  // damage shows only when later pages are read. Each later page begins with byte 0, as 4096 * 7
  // is a multiple of 256, and 0 is no valid b-tree page type.
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  WriteFile(file, bytes);
}

TEST_F(PrefsDatabaseTest, ADamagedPageFoundAtOpenMovesTheFileAside) {
  WriteDamagedPages(folder_.path);
  InstallDatabase();
  ASSERT_EQ(LogLines(EventLog::Drain(), "warning").size(), 1u);
  EXPECT_EQ(DamagedFiles(folder_.path).size(), 1u);
  EXPECT_TRUE(InstalledPrefs().All().empty());
  Prefs::SetInt("key1", 1);
  EXPECT_EQ(Prefs::GetInt("key1", 0), 1);
}

TEST_F(PrefsDatabaseTest, AForeignPrefsTableIsMovedAside) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &db), SQLITE_OK);
  // A sound database with a table of the right name but other columns, so looking for the name
  // "prefs" alone would accept it.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  InstallDatabase();
  ASSERT_EQ(LogLines(EventLog::Drain(), "warning").size(), 1u);
  EXPECT_EQ(DamagedFiles(folder_.path).size(), 1u);
  Prefs::SetString("ShowAds", "false");
  EXPECT_EQ(Prefs::GetString("ShowAds", "true"), "false");
}

// Another program's database in our place: kept aside untouched, not adopted and written to.
TEST_F(PrefsDatabaseTest, AnotherProgramsDatabaseIsMovedAsideUntouched) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('ada')", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  // Read after the close, when the file is complete, to compare byte for byte with the one moved
  // aside.
  const std::string original = ReadFile(DatabaseFile());

  InstallDatabase();
  const std::vector<json> warnings = LogLines(EventLog::Drain(), "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0]["text"].get<std::string>().find("users"), std::string::npos) << warnings[0];
  const std::vector<fs::path> aside = DamagedFiles(folder_.path);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), original) << "not a byte of theirs changed (no WAL switch, no identity, no table)";
  EXPECT_TRUE(InstalledPrefs().All().empty());
  Prefs::SetInt("GemAmount", 3);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 3);
}

// A -shm or -wal that is a link (dangling or not) or a folder keeps SQLite from opening the
// store in every run: it goes aside alone, and the stored values stay.
TEST_F(PrefsDatabaseTest, ACompanionThatIsNoPlainFileIsMovedAsideAndTheValuesStay) {
  for (const std::string suffix : {"-shm", "-wal"}) {
    for (const std::string odd : {"dangling link", "link", "folder"}) {
      SCOPED_TRACE(suffix + " as a " + odd);
      // A folder of its own for each of the six combinations, so that files moved aside in one
      // round cannot affect the next.
      const TempFolder folder;
      {
        SqlitePrefs store;
        ASSERT_TRUE(store.Open(folder.path));
        store.Write("PlayerCurrentMoney", std::int32_t{1234});
      }  // closed cleanly: the value is in the database file itself
      const fs::path companion = folder.path / ("prefs.sqlite" + suffix);
      // Clears the way for the link or folder made below. If the clean close already deleted the
      // companion, remove just returns false.
      fs::remove(companion);
      const fs::path elsewhere = folder.path / "elsewhere";
      if (odd == "dangling link") fs::create_symlink(folder.path / "nowhere", companion);
      if (odd == "link") {
        WriteFile(elsewhere, std::string(40000, 'e'));
        fs::create_symlink(elsewhere, companion);
      }
      // The entry inside keeps the folder from being empty, so a plain remove would fail on it.
      if (odd == "folder") fs::create_directories(companion / "inside");

      auto store = std::make_unique<SqlitePrefs>();
      ASSERT_TRUE(store->Open(folder.path));
      InstallPrefs(std::move(store));
      EXPECT_EQ(Prefs::GetInt("PlayerCurrentMoney", 0), 1234);
      Prefs::SetInt("GemAmount", 5);
      EXPECT_EQ(InstalledPrefs().All().size(), 2u);
      // SQLite may have made a new plain file under this name by now, so the test is that it is no
      // link, not that it is gone.
      EXPECT_FALSE(fs::is_symlink(companion));
      if (odd == "link") {
        EXPECT_EQ(ReadFile(elsewhere), std::string(40000, 'e')) << "the link's target is not touched";
      }
      bool warned = false;
      for (const json& line : LogLines(EventLog::Drain(), "warning"))
        warned = warned || line["text"].get<std::string>().find(suffix) != std::string::npos;
      EXPECT_TRUE(warned);
      // The facade owns the store, which would otherwise outlive this round's folder; it has to be
      // closed before the folder is removed.
      InstallPrefs(nullptr);
    }
  }
}

TEST_F(PrefsDatabaseTest, DamageFoundByALaterStatementStartsAFreshStoreAndKeepsTheWrite) {
  InstallDatabase();
  for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
  // The damage below goes to the main file alone. Pages still in the -wal would be read from there
  // first and hide it.
  CheckpointPrefs();

  // Damage every page but the first under the open store, then change the file through a
  // second connection so the store drops its cached pages and reads the damage.
  std::string bytes = ReadFile(DatabaseFile());
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  {
    // Opening with in and out and no trunc overwrites the bytes in place. An ofstream's default
    // mode would first cut the file to nothing under the open store.
    std::fstream out(DatabaseFile(), std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "CREATE TABLE nudge (x)", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  Prefs::SetInt("GemAmount", 5);
  const std::vector<json> warnings = LogLines(EventLog::Drain(), "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0]["text"].get<std::string>().find("damaged"), std::string::npos);
  EXPECT_EQ(DamagedFiles(folder_.path).size(), 1u);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 5) << "the write that met the damage went to the fresh store";
  // None of the 400 earlier keys is carried over: the fresh store holds only the write that was
  // repeated on it.
  EXPECT_EQ(InstalledPrefs().All().size(), 1u);
}

TEST_F(PrefsDatabaseTest, AFolderThatCannotHoldADatabaseFallsBackToMemory) {
  fs::create_directories(DatabaseFile());  // a folder where the file should be
  // Called directly because the fixture's InstallDatabase asserts that the open succeeds. Here the
  // failure is the expected result, and it is logged as an error, not a warning.
  EXPECT_FALSE(InstallDatabasePrefs(folder_.path));
  EXPECT_FALSE(LogLines(EventLog::Drain(), "error").empty());
  Prefs::SetInt("GemAmount", 2);
  EXPECT_EQ(Prefs::GetInt("GemAmount", 0), 2);
  EXPECT_TRUE(fs::is_directory(DatabaseFile())) << "nothing of the player's is moved for an open failure";
}

TEST_F(PrefsDatabaseTest, AClosedStoreReadsNothingAndRefusesWrites) {
  SqlitePrefs store;
  ASSERT_TRUE(store.Open(folder_.path));
  // Write returns a WriteFailure that is empty on success, so false here means the value was
  // stored.
  EXPECT_FALSE(store.Write("a", std::int32_t{1}));
  store.Close();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_FALSE(store.Find("a").has_value());
  EXPECT_EQ(store.Write("b", std::int32_t{2}), WriteFailure("no database is open"));
  EXPECT_TRUE(store.All().empty());
  // The same object can be opened again after Close. "a" is read back from the file, while the
  // refused "b" was not kept for later.
  ASSERT_TRUE(store.Open(folder_.path));
  EXPECT_EQ(store.Find("a"), std::optional<PrefValue>(std::int32_t{1}));
  EXPECT_FALSE(store.Find("b").has_value());
}

}  // namespace
}  // namespace pd::engine
