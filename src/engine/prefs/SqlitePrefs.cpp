#include "engine/prefs/SqlitePrefs.h"

#include <sqlite3.h>

#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/prefs/DamagedFile.h"
#include "platform/Log.h"

namespace pd::engine {
namespace {

constexpr const char* kFileName = "prefs.sqlite";
// Another process holding the file: wait this long, then give up. Under a frame: a refused
// write is held and tried again at the next write, scene load, pause and quit, so a longer
// wait would only stall every frame that writes while the other process keeps its lock.
constexpr int kBusyMilliseconds = 15;

// `value` has no declared type on purpose: no column affinity, so a text such as "1e3" is
// kept as the text it was, not turned into a number.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kFindSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kBeginSql = "BEGIN IMMEDIATE";
constexpr const char* kCommitSql = "COMMIT";
constexpr const char* kRollbackSql = "ROLLBACK";
constexpr const char* kAllSql = "SELECT key, type, value FROM prefs ORDER BY key";

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

bool IsDamageCode(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A failed SQLite call: whether it shows a damaged file, and what was being done, in words.
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(int code, const std::string& what, bool damaged = false)
      : std::runtime_error(what), damaged_(damaged || IsDamageCode(code)) {}
  /// True when the file itself is bad (not a database, a damaged page, not our table).
  bool IsDamage() const { return damaged_; }

 private:
  bool damaged_ = false;
};

// The write-ahead log beside the file is not the file's own (another database's log, or not
// a log of this file's page size): replaying it would replace the stored values.
class ForeignLogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void Check(sqlite3* db, int rc, const char* doing) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  throw DatabaseError(rc, std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Leaves a statement ready for its next use however its step ended, and drops the bound
// texts (they are bound without copying).
class StatementUse {
 public:
  explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// A statement of the prefs table: once the table exists these only fail to prepare on a
// file whose prefs table is not ours, which counts as damage.
Statement PrepareTableStatement(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) throw DatabaseError(rc, std::string("preparing \"") + sql + "\": " + sqlite3_errmsg(db), true);
  return statement;
}

// Runs a statement that answers one text (a PRAGMA) and returns it.
std::string QueryText(sqlite3* db, const char* sql, const char* doing) {
  sqlite3_stmt* raw = nullptr;
  const int prepared = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const Statement statement(raw);
  Check(db, prepared, doing);
  const int rc = sqlite3_step(statement.get());
  Check(db, rc, doing);
  const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(statement.get(), 0) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

// quick_check reports a page per line; a log line wants one line of reasonable length.
std::string OneLine(std::string text) {
  constexpr size_t kLongest = 240;
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

void Execute(sqlite3* db, const char* sql, const char* doing) {
  Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), doing);
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // nullptr as the destructor is SQLITE_STATIC: the text outlives the step (see StatementUse).
  sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), nullptr, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

void BindValue(sqlite3_stmt* statement, int index, const PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) sqlite3_bind_int64(statement, index, *i);
  if (const auto* f = std::get_if<float>(&value)) sqlite3_bind_double(statement, index, *f);
  if (const auto* s = std::get_if<std::string>(&value)) BindText(statement, index, *s);
}

// The value of a row from its type and value columns; nothing for a type we never write.
std::optional<PrefValue> ReadValue(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
  const std::string_view type = ColumnText(statement, typeColumn);
  if (type == "int") {
    // A value written by hand past 32 bits is not ours to keep: it reads as absent, not wrapped.
    const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  if (type == "float") {
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(statement, valueColumn) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(statement, valueColumn));
  }
  if (type == "text") return std::string(ColumnText(statement, valueColumn));
  return std::nullopt;
}

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// The first bytes of a file; fewer when it is shorter or missing.
std::string FileStart(const std::filesystem::path& file, size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::filesystem::path LogOf(const std::filesystem::path& file) {
  std::filesystem::path log = file;
  log += "-wal";
  return log;
}

// What the database file's own header says, read past SQLite (which would replay the log).
struct FileHeader {
  bool present = false;
  std::uint32_t pageSize = 0;
  std::uint32_t storeId = 0;  // user_version: this store's random identity
};

FileHeader ReadFileHeader(const std::filesystem::path& file) {
  const std::string bytes = FileStart(file, 100);
  if (bytes.size() < 100 || bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return {};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint32_t size = BigEndian(b + 16, 2);
  return {true, size == 1 ? 65536u : size, BigEndian(b + 60, 4)};
}

// Why the log beside file cannot be the file's own, judged from the two headers; nothing when
// it may be (or there is none).
std::optional<std::string> LogMismatch(const std::filesystem::path& file, const FileHeader& header) {
  std::error_code ec;
  const std::filesystem::path log = LogOf(file);
  const std::uintmax_t size = std::filesystem::file_size(log, ec);
  if (ec || size == 0) return std::nullopt;
  if (!header.present) {
    // An unreadable file is damage, moved aside together with its log; a missing one has no log.
    if (std::filesystem::exists(file, ec)) return std::nullopt;
    return "a write-ahead log lies beside a missing database";
  }
  const std::string bytes = FileStart(log, 32);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint32_t magic = bytes.size() == 32 ? BigEndian(b, 4) : 0;
  if (magic != 0x377f0682u && magic != 0x377f0683u) return "the write-ahead log has no valid header";
  if (BigEndian(b + 8, 4) != header.pageSize) return "the write-ahead log is for another page size";
  return std::nullopt;
}

// A database with tables of its own and no prefs table is another program's: adopting it
// would change its file, so it counts as damage and goes aside whole. An empty one is a store
// that was never written.
void CheckTablesAreOurs(sqlite3* db) {
  const char* const doing = "reading the tables";
  if (QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", doing) != "0") return;
  const std::string others = QueryText(db,
                                       "SELECT group_concat(name, ', ') FROM (SELECT name FROM sqlite_master "
                                       "WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name LIMIT 5)",
                                       doing);
  if (!others.empty())
    throw DatabaseError(SQLITE_NOTADB,
                        "not the game's store: it holds other tables (" + others + ") and no prefs table", true);
}

std::int32_t NewStoreId() {
  std::random_device device;
  std::uniform_int_distribution<std::int32_t> pick(1, std::numeric_limits<std::int32_t>::max());
  return pick(device);
}

}  // namespace

// The open database and its statements; every call throws DatabaseError on failure and
// leaves the policy (recovery, log lines) to SqlitePrefs.
struct SqlitePrefs::Connection {
  Database db;  // first: destroyed after the statements that use it
  Statement find;
  Statement upsert;
  Statement deleteAll;
  Statement all;
  std::int32_t storeId = 0;

  static std::unique_ptr<Connection> Open(const std::filesystem::path& file) {
    const FileHeader header = ReadFileHeader(file);
    if (std::optional<std::string> mismatch = LogMismatch(file, header)) throw ForeignLogError(*mismatch);
    std::error_code ec;
    const bool hasLog = std::filesystem::file_size(LogOf(file), ec) > 0 && !ec;
    auto c = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c->db.reset(raw);  // closed even when opening failed
    Check(raw, rc, "opening");
    // Closing must not checkpoint or delete the -wal: a damaged file is moved aside with its
    // log intact, and Close checkpoints by itself.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    sqlite3_busy_timeout(raw, kBusyMilliseconds);
    // Only reads until the file is known to be ours: whose log it is, then whose tables.
    c->storeId = static_cast<std::int32_t>(
        std::strtol(QueryText(raw, "PRAGMA user_version", "reading the store's identity").c_str(), nullptr, 10));
    if (hasLog && header.storeId != 0 && static_cast<std::uint32_t>(c->storeId) != header.storeId)
      throw ForeignLogError("the write-ahead log belongs to another database (store " + std::to_string(c->storeId) +
                            ", not " + std::to_string(header.storeId) + ")");
    CheckTablesAreOurs(raw);
    const std::string mode = QueryText(raw, "PRAGMA journal_mode=WAL", "switching to WAL");
    if (mode != "wal") Log::Warning("prefs: " + file.string() + " runs in journal mode " + mode + ", not WAL");
    Execute(raw, "PRAGMA synchronous=NORMAL", "setting synchronous=NORMAL");
    const std::string health = QueryText(raw, "PRAGMA quick_check", "checking the file");
    if (health != "ok") throw DatabaseError(SQLITE_CORRUPT, "quick_check: " + OneLine(health));
    if (c->storeId == 0) {
      c->storeId = NewStoreId();
      Execute(raw, ("PRAGMA user_version = " + std::to_string(c->storeId)).c_str(), "giving the store its identity");
    }
    Execute(raw, kCreateTable, "creating the prefs table");
    c->find = PrepareTableStatement(raw, kFindSql);
    c->upsert = PrepareTableStatement(raw, kUpsertSql);
    c->deleteAll = PrepareTableStatement(raw, kDeleteAllSql);
    c->all = PrepareTableStatement(raw, kAllSql);
    return c;
  }

  std::optional<PrefValue> Find(std::string_view key) {
    const StatementUse use(find);
    BindText(use.get(), 1, key);
    const int rc = sqlite3_step(use.get());
    Check(db.get(), rc, "reading");
    return rc == SQLITE_ROW ? ReadValue(use.get(), 0, 1) : std::nullopt;
  }

  // One transaction. It rewrites the identity too, so every commit in the log carries the
  // header page that tells whose log it is.
  void Write(std::span<const PrefEntry> entries) {
    Execute(db.get(), kBeginSql, "starting a transaction");
    try {
      for (const PrefEntry& entry : entries) Upsert(entry.key, entry.value);
      Execute(db.get(), ("PRAGMA user_version = " + std::to_string(storeId)).c_str(), "marking the store");
      Execute(db.get(), kCommitSql, "committing");
    } catch (const DatabaseError&) {
      if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), kRollbackSql, nullptr, nullptr, nullptr);
      throw;
    }
  }

  void Upsert(std::string_view key, const PrefValue& value) {
    if (beforeWritingKey_) beforeWritingKey_(key);
    const StatementUse use(upsert);
    BindText(use.get(), 1, key);
    BindText(use.get(), 2, PrefTypeName(value));
    BindValue(use.get(), 3, value);
    Check(db.get(), sqlite3_step(use.get()), "writing");
  }

  void DeleteAll() {
    const StatementUse use(deleteAll);
    Check(db.get(), sqlite3_step(use.get()), "deleting every key");
  }

  std::vector<PrefEntry> All() {
    const StatementUse use(all);
    std::vector<PrefEntry> entries;
    for (int rc = sqlite3_step(use.get()); rc != SQLITE_DONE; rc = sqlite3_step(use.get())) {
      Check(db.get(), rc, "listing");
      if (std::optional<PrefValue> value = ReadValue(use.get(), 1, 2)) {
        entries.push_back(PrefEntry{std::string(ColumnText(use.get(), 0)), std::move(*value)});
      }
    }
    return entries;
  }

  // SQLite opens a file it may not write (a read-only file, folder or disk) for reading only.
  bool ReadOnly() const { return sqlite3_db_readonly(db.get(), "main") == 1; }

  // FULL copies the log into the file; TRUNCATE also empties the log (on close).
  void Checkpoint(int mode) {
    Check(db.get(), sqlite3_wal_checkpoint_v2(db.get(), nullptr, mode, nullptr, nullptr), "checkpointing");
  }
};

SqlitePrefs::SqlitePrefs() = default;

SqlitePrefs::~SqlitePrefs() { Close(); }

bool SqlitePrefs::Open(const std::filesystem::path& folder) {
  Close();
  folder_ = folder;
  file_ = folder / kFileName;
  openFailure_ = TryOpen();
  if (openFailure_) Log::Error("prefs: " + *openFailure_);
  return IsOpen();
}

// The open itself, once more after a foreign log was moved aside; the reason when nothing
// could be opened.
WriteFailure SqlitePrefs::TryOpen() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  MoveOddCompanionsAside();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      connection_ = Connection::Open(file_);
      return std::nullopt;
    } catch (const ForeignLogError& e) {
      connection_.reset();
      const std::filesystem::path aside = MoveLogAside(file_);
      if (aside.empty())
        return "could not open " + file_.string() + ": " + e.what() + ", and it could not be moved aside";
      Log::Warning(std::string("prefs: ") + e.what() + " of " + file_.string() + "; moved it aside to " +
                   aside.string() + "-wal and kept the database as it is");
    } catch (const DatabaseError& e) {
      if (!e.IsDamage()) return "could not open " + file_.string() + ": " + e.what();
      StartFresh(e.what());
      return IsOpen() ? WriteFailure{} : WriteFailure{"could not start a fresh store at " + file_.string()};
    }
  }
  return "could not open " + file_.string() + ": its write-ahead log came back after being moved aside";
}

// A -wal or -shm that is not a plain file (a link, a folder) keeps SQLite from opening the
// store in every run: it goes aside alone (a link is moved, never followed), the database stays.
void SqlitePrefs::MoveOddCompanionsAside() {
  for (const std::string_view suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = file_;
    companion += std::string(suffix);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(companion, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) continue;
    const char* const what = std::filesystem::is_symlink(status) ? "a link" : "not a plain file";
    const std::filesystem::path aside = MoveCompanionAside(file_, suffix);
    if (aside.empty()) {
      Log::Warning("prefs: " + companion.string() + " is " + what + " and could not be moved aside");
      continue;
    }
    Log::Warning("prefs: " + companion.string() + " is " + what + "; moved it aside to " + aside.string() +
                 " and kept the database as it is");
  }
}

void SqlitePrefs::Close() {
  Guarded("checkpoint", {}, false, [](Connection& c) {
    c.Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    return true;
  });
  connection_.reset();
  folder_.clear();
  openFailure_.reset();
}

bool SqlitePrefs::IsOpen() const { return connection_ != nullptr; }

WriteFailure SqlitePrefs::CannotWrite() const {
  if (!IsOpen()) return openFailure_.value_or("no database is open");
  if (connection_->ReadOnly())
    return "could not write " + file_.string() + ": it can only be read (a read-only file, folder or disk)";
  return std::nullopt;
}

WriteFailure SqlitePrefs::Reopen() {
  // SQLite shares one mapping of the -shm among a process's connections to a file: the
  // read-only connection is closed before a new one can write.
  if (IsOpen() && connection_->ReadOnly()) connection_.reset();
  if (!IsOpen() && !folder_.empty()) openFailure_ = TryOpen();
  return CannotWrite();
}

std::optional<PrefValue> SqlitePrefs::Find(std::string_view key) {
  return Guarded("read", key, std::optional<PrefValue>{}, [&](Connection& c) { return c.Find(key); });
}

// A store that could not be opened, or only for reading, is tried again first: the folder
// or the disk may be writable now.
WriteFailure SqlitePrefs::Write(std::span<const PrefEntry> entries) {
  if (WriteFailure cannot = Reopen()) return cannot;
  const std::string_view key = entries.size() == 1 ? std::string_view(entries.front().key) : std::string_view{};
  lastFailure_.reset();
  const bool written = Guarded("write", key, false, [&](Connection& c) {
    c.Write(entries);
    return true;
  });
  if (written) return std::nullopt;
  return lastFailure_.value_or("the database was lost while writing");
}

WriteFailure SqlitePrefs::DeleteAll() {
  if (WriteFailure cannot = Reopen()) return cannot;
  lastFailure_.reset();
  const bool deleted = Guarded("delete all keys", {}, false, [](Connection& c) {
    c.DeleteAll();
    return true;
  });
  if (deleted) return std::nullopt;
  return lastFailure_.value_or("the database was lost while deleting");
}

std::vector<PrefEntry> SqlitePrefs::All() { return ReadAll().value_or(std::vector<PrefEntry>{}); }

std::optional<std::vector<PrefEntry>> SqlitePrefs::ReadAll() {
  using Entries = std::optional<std::vector<PrefEntry>>;
  return Guarded("list all keys", {}, Entries{}, [](Connection& c) { return Entries(c.All()); });
}

void SqlitePrefs::Checkpoint() {
  Guarded("checkpoint", {}, false, [](Connection& c) {
    c.Checkpoint(SQLITE_CHECKPOINT_FULL);
    return true;
  });
}

// Runs work on the open database. A damaged file is moved aside and the work tried once more
// on the fresh store (so a write is not lost); any other failure is a warning and fallback.
template <class Result, class Work>
Result SqlitePrefs::Guarded(const char* action, std::string_view key, Result fallback, Work work) {
  for (int attempt = 0; attempt < 2 && connection_; ++attempt) {
    try {
      return work(*connection_);
    } catch (const DatabaseError& e) {
      if (e.IsDamage()) {
        StartFresh(e.what());
        continue;
      }
      std::string what = action;
      if (!key.empty()) what += " \"" + std::string(key) + "\"";
      lastFailure_ = "could not " + what + " in " + file_.string() + ": " + e.what();
      Log::Warning("prefs: " + *lastFailure_);
      return fallback;
    }
  }
  return fallback;
}

void SqlitePrefs::StartFresh(const std::string& reason) {
  connection_.reset();
  const std::filesystem::path aside = MoveDamagedAside(file_);
  if (aside.empty()) {
    Log::Error("prefs: " + file_.string() + " is damaged (" + reason +
               ") and could not be moved aside; preferences are not saved this run");
    return;
  }
  Log::Warning("prefs: " + file_.string() + " is damaged (" + reason + "); moved it aside to " + aside.string() +
               " and started a fresh store");
  try {
    connection_ = Connection::Open(file_);
  } catch (const std::exception& e) {
    Log::Error("prefs: could not start a fresh store at " + file_.string() + ": " + e.what());
  }
}

}  // namespace pd::engine
