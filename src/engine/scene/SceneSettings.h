#pragma once
// The engine settings a scene file may change under "settings" (gravity, solver passes). They
// are checked as the file is read, so that a bad value is an error naming the file and place
// and the current scene stays, instead of a failure when the scene goes live.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pd::engine {

struct SettingFault {
  std::string place;  ///< a JSON pointer under /settings
  std::string what;
};

/// The first engine setting of `settings` outside what the engine takes; other keys are left
/// to whoever reads them.
std::optional<SettingFault> FindBadEngineSetting(const nlohmann::json& settings);

}  // namespace pd::engine
