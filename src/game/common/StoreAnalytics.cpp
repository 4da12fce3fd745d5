/*
 * Forwards custom events to the installed analytics service only when the application came from
 * the store; otherwise a call does nothing.
 */
#include "common/StoreAnalytics.h"

#include "platform/Application.h"

namespace pindrelle {

void SendStoreEvent(std::string_view name) {
  if (pd::Application::IsStoreInstall()) pd::Analytics::Installed().CustomEvent(name);
}

void SendStoreEvent(std::string_view name, const pd::Analytics::Params& params) {
  if (pd::Application::IsStoreInstall()) pd::Analytics::Installed().CustomEvent(name, params);
}

}  // namespace pindrelle
