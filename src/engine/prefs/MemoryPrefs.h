#pragma once
// Preferences kept in memory only: what pd::Prefs uses before a database is installed.
#include <map>

#include "engine/prefs/PrefsStore.h"

namespace pd::engine {

class MemoryPrefs final : public PrefsStore {
 public:
  std::optional<PrefValue> Find(std::string_view key) override;
  void Write(std::string_view key, const PrefValue& value) override;
  void DeleteAll() override;
  std::vector<PrefEntry> All() override;

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace pd::engine
