#pragma once
// The preferences store on disk: prefs.sqlite in the data folder, one typed row per key, in
// WAL mode with synchronous=NORMAL, so every write is one durable transaction that survives the
// process being killed. A damaged file is moved aside and a fresh store started: the game
// never fails on its own files.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace pd::engine {

class SqlitePrefs final : public PrefsStore {
 public:
  SqlitePrefs();
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  /// Opens or creates prefs.sqlite in folder (created when missing). A damaged or foreign
  /// file is moved aside with a warning and a fresh one started; a write-ahead log that is not
  /// the file's own is moved aside alone. False, with an error log line, when no database
  /// could be opened at all: then reads give nothing and every write is refused with the
  /// reason, after one more try at opening. A file that can only be read is opened for
  /// reading; every write tries again to open it for writing.
  bool Open(const std::filesystem::path& folder);
  /// Checkpoints and closes; until the next Open, reads give nothing and writes are dropped.
  void Close();
  /// True while a database is open.
  bool IsOpen() const;
  /// Why a write would be refused now without trying (no database open, or one open only
  /// for reading: a read-only file, folder or disk); nothing when it can be written.
  WriteFailure CannotWrite() const;
  /// The database file (empty before Open).
  const std::filesystem::path& File() const { return file_; }

  using PrefsStore::Write;
  std::optional<PrefValue> Find(std::string_view key) override;
  WriteFailure Write(std::span<const PrefEntry> entries) override;
  WriteFailure DeleteAll() override;
  std::vector<PrefEntry> All() override;
  /// Copies the write-ahead log into the database file (PRAGMA wal_checkpoint(FULL)).
  void Checkpoint() override;

  /// Called with each key inside its write's transaction, just before the key is written: a
  /// test's seam to stop the process at that moment, so that the all-or-nothing of grouped
  /// writes is shown by a real kill. Run-wide, for every store; none unless a test installs one.
  using BeforeWritingKey = std::function<void(std::string_view key)>;
  static void InstallBeforeWritingKey(BeforeWritingKey hook) { beforeWritingKey_ = std::move(hook); }

  bool IsReadable() const override { return IsOpen(); }
  /// Opens the store when it could not be opened; replaces a connection that could only read
  /// by a new one when the file can be written now.
  WriteFailure Reopen() override;
  std::optional<std::vector<PrefEntry>> ReadAll() override;

 private:
  static inline BeforeWritingKey beforeWritingKey_;
  struct Connection;  // the open database and its prepared statements

  template <class Result, class Work>
  Result Guarded(const char* action, std::string_view key, Result fallback, Work work);
  void StartFresh(const std::string& reason);
  WriteFailure TryOpen();
  void MoveOddCompanionsAside();

  std::unique_ptr<Connection> connection_;
  std::filesystem::path folder_;
  std::filesystem::path file_;
  WriteFailure openFailure_;  // why the last open failed
  WriteFailure lastFailure_;  // why the last guarded work failed
};

}  // namespace pd::engine
