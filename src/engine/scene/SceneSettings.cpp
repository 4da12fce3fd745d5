/*
 * Checks the engine keys of a settings object and gives back the first fault as a place and a
 * message, or nothing when all pass. FindBadEngineSetting tries gravity, then the two solver pass
 * counts, and stops at the first fault. A missing key passes, and so do settings that are no JSON
 * object, because find then returns end().
 */
#include "engine/scene/SceneSettings.h"

#include <cmath>

#include "engine/box2d_world/PhysicsTypes.h"

namespace pd::engine {
namespace {

std::optional<SettingFault> CheckGravity(const nlohmann::json& gravity) {
  const std::string expected = "expected [x, y] in m/s², each from -" + std::to_string(static_cast<int>(kMaxGravity)) +
                               " to " + std::to_string(static_cast<int>(kMaxGravity));
  if (!gravity.is_array() || gravity.size() != 2) return SettingFault{"/settings/gravity", expected};
  for (const nlohmann::json& value : gravity) {
    // The type test comes first because get<double>() throws on a text. Both limits are allowed
    // values.
    const bool ok = value.is_number() && std::abs(value.get<double>()) <= kMaxGravity;
    if (!ok) return SettingFault{"/settings/gravity", value.dump().substr(0, 60) + " is out of range: " + expected};
  }
  return std::nullopt;
}

std::optional<SettingFault> CheckPasses(const nlohmann::json& settings, const char* key, int least) {
  const auto found = settings.find(key);
  if (found == settings.end()) return std::nullopt;
  // Goes by the JSON type, not the amount: 8 passes, but 8.0 is parsed as a floating-point number
  // and refused.
  const bool whole = found->is_number_integer() || found->is_number_unsigned();
  const bool ok = whole && found->get<double>() >= least && found->get<double>() <= kMaxSolverIterations;
  if (ok) return std::nullopt;
  return SettingFault{std::string("/settings/") + key,
                      found->dump().substr(0, 60) + " is out of range: expected a whole number from " +
                          std::to_string(least) + " to " + std::to_string(kMaxSolverIterations)};
}

}  // namespace

std::optional<SettingFault> FindBadEngineSetting(const nlohmann::json& settings) {
  if (const auto gravity = settings.find("gravity"); gravity != settings.end())
    if (auto fault = CheckGravity(*gravity)) return fault;
  if (auto fault = CheckPasses(settings, "velocityIterations", 1)) return fault;
  return CheckPasses(settings, "positionIterations", 0);
}

}  // namespace pd::engine
