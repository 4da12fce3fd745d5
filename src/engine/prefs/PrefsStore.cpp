/*
 * Names a value's type by variant index, so kNames must follow PrefValue's order.
 */
#include "engine/prefs/PrefsStore.h"

namespace pd::engine {

std::string_view PrefTypeName(const PrefValue& value) {
  static constexpr std::string_view kNames[] = {"int", "float", "text"};
  return kNames[value.index()];
}

}  // namespace pd::engine
