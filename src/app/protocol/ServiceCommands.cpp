/*
 * Keeps one process-wide map from service name to handler, which registration fills and lookup
 * reads; a name registered with an empty handler is still listed but looks up as nullptr.
 */
#include "app/protocol/ServiceCommands.h"

#include <map>

namespace pd::app {
namespace {

std::map<std::string, ServiceCommand, std::less<>>& Table() {
  // Built on first use, so registering during static initialisation works too; std::less<> lets
  // find take a string_view without making a string.
  static std::map<std::string, ServiceCommand, std::less<>> table;
  return table;
}

}  // namespace

void RegisterServiceCommand(std::string name, ServiceCommand handler) { Table()[std::move(name)] = std::move(handler); }

void UnregisterServiceCommand(std::string_view name) {
  const auto it = Table().find(name);
  if (it != Table().end()) Table().erase(it);
}

// The pointer aims into the map: it holds until that name is unregistered, and registering the
// name again changes the handler behind it.
const ServiceCommand* FindServiceCommand(std::string_view name) {
  const auto it = Table().find(name);
  return it == Table().end() || !it->second ? nullptr : &it->second;
}

std::vector<std::string> ServiceCommandNames() {
  std::vector<std::string> names;
  for (const auto& entry : Table()) names.push_back(entry.first);
  return names;
}

}  // namespace pd::app
