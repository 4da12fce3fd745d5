#pragma once
// The preferences store: named values that survive the application, each a 32-bit integer,
// a 32-bit float or a text. Every read supplies its default; every write is stored at once,
// or, inside a WriteGroup, together with the group's other writes when it closes.
//
// A write the device refuses (a full disk, a locked or read-only file) is not lost for the
// run: the value stays readable from memory, the write is tried again at the next write and
// at every scene load, and the player is told once that progress cannot be saved.
#include <cstdint>
#include <string>
#include <string_view>

namespace pd::Prefs {

/// The integer stored under key; defaultValue when the key is absent or holds another type.
std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
/// Stores an integer under key (replacing whatever the key held), durably, before returning.
void SetInt(std::string_view key, std::int32_t value);
/// The float stored under key; defaultValue when the key is absent or holds another type.
float GetFloat(std::string_view key, float defaultValue = 0.0f);
/// Stores a float under key (replacing whatever the key held), durably, before returning.
void SetFloat(std::string_view key, float value);
/// The text stored under key; defaultValue when the key is absent or holds another type.
std::string GetString(std::string_view key, std::string_view defaultValue = "");
/// Stores a text under key (replacing whatever the key held), durably, before returning.
void SetString(std::string_view key, std::string_view value);
/// True when key holds a value of any type.
bool HasKey(std::string_view key);
/// Removes every key: afterwards every read yields its default.
void DeleteAll();
/// True when every value written so far is in storage: none is held by an open group or
/// kept in memory for a retry after the device refused it.
bool AllStored();

/// While one lives, writes are held (reads already see them) and stored as one transaction
/// when the outermost group ends: the values of one event (a win, a reward) survive a kill
/// all together or not at all. Groups nest.
class WriteGroup {
 public:
  WriteGroup();
  ~WriteGroup();
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;
};

}  // namespace pd::Prefs
