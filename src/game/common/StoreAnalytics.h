#pragma once
// Custom analytics events that go out only for an installation from the store, the one rule
// every menu and navigation behaviour follows.
#include <string_view>

#include "platform/Analytics.h"

namespace pindrelle {

/// Sends the custom event without parameters when the application was installed from the store.
void SendStoreEvent(std::string_view name);
/// Sends the custom event with parameters when the application was installed from the store.
void SendStoreEvent(std::string_view name, const pd::Analytics::Params& params);

}  // namespace pindrelle
