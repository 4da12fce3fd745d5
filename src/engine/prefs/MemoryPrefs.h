#pragma once
// Preferences kept in memory only: what pd::Prefs uses before a database is installed.
#include <map>

#include "engine/prefs/PrefsStore.h"

namespace pd::engine {

class MemoryPrefs final : public PrefsStore {
 public:
  using PrefsStore::Write;
  std::optional<PrefValue> Find(std::string_view key) override;
  WriteFailure Write(std::span<const PrefEntry> entries) override;
  WriteFailure DeleteAll() override;
  std::vector<PrefEntry> All() override;

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace pd::engine
