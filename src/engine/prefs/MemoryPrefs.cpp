#include "engine/prefs/MemoryPrefs.h"

namespace pd::engine {

std::optional<PrefValue> MemoryPrefs::Find(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryPrefs::Write(std::string_view key, const PrefValue& value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

void MemoryPrefs::DeleteAll() { values_.clear(); }

std::vector<PrefEntry> MemoryPrefs::All() {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back(PrefEntry{key, value});
  return entries;
}

}  // namespace pd::engine
