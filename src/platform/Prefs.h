#pragma once
// The preferences store: named values that survive the application, each a 32-bit integer,
// a 32-bit float or a text. Every read supplies its default; every write is stored at once.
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

}  // namespace pd::Prefs
