#pragma once
// What stands behind pd::Prefs: a store of typed values by key. The database store is the
// real one; the in-memory one serves until start-up installs it, and in unit tests.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pd::engine {

/// One stored value; the alternative held is its type (int, float, text, in that order).
using PrefValue = std::variant<std::int32_t, float, std::string>;

/// A key with its value, as listed by PrefsStore::All.
struct PrefEntry {
  std::string key;
  PrefValue value = std::int32_t{0};
};

/// Why a store refused a write, in words; nothing when the write is durable.
using WriteFailure = std::optional<std::string>;

/// "int", "float" or "text": the type of a value as the protocol names it.
std::string_view PrefTypeName(const PrefValue& value);

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  /// The value under key, of whatever type; nothing when the key is absent.
  virtual std::optional<PrefValue> Find(std::string_view key) = 0;
  /// Stores every entry (each replacing its key's old value and type) as one unit: durable on
  /// return, and a kill or a failure leaves all of them stored or none.
  virtual WriteFailure Write(std::span<const PrefEntry> entries) = 0;
  /// Removes every key.
  virtual WriteFailure DeleteAll() = 0;
  /// Every key with its value, ordered by key.
  virtual std::vector<PrefEntry> All() = 0;
  /// Flushes pending work to the device's storage (on pause and quit); nothing by default.
  virtual void Checkpoint() {}
  /// False while the store could not be opened at all: it has nothing to read yet.
  virtual bool IsReadable() const { return true; }
  /// Tries again to open a store that could not be opened, or was opened only for reading,
  /// so that it can be written; the reason when it still cannot, nothing when it can.
  virtual WriteFailure Reopen() { return std::nullopt; }
  /// Every key with its value, ordered by key; nothing when they could not be read (where
  /// All gives an empty list).
  virtual std::optional<std::vector<PrefEntry>> ReadAll() { return All(); }

  /// One value: Write of a single entry.
  WriteFailure Write(std::string_view key, const PrefValue& value) {
    const PrefEntry entry{std::string(key), value};
    return Write(std::span<const PrefEntry>(&entry, 1));
  }
};

}  // namespace pd::engine
