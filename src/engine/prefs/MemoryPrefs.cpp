/*
 * Keeps preferences in an ordered map that lives only as long as the object, so writes and deletes
 * have no failure to report.
 */
#include "engine/prefs/MemoryPrefs.h"

namespace pd::engine {

std::optional<PrefValue> MemoryPrefs::Find(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

WriteFailure MemoryPrefs::Write(std::span<const PrefEntry> entries) {
  // If a key occurs twice, the last entry wins, type included.
  for (const PrefEntry& entry : entries) values_.insert_or_assign(entry.key, entry.value);
  return std::nullopt;
}

WriteFailure MemoryPrefs::DeleteAll() {
  values_.clear();
  return std::nullopt;
}

std::vector<PrefEntry> MemoryPrefs::All() {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back(PrefEntry{key, value});
  return entries;
}

}  // namespace pd::engine
