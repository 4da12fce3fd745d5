#pragma once
// The table behind the protocol's `service NAME …` commands: each outside service's local
// stand-in registers one handler under its name ("ads", "purchases", "games", "social",
// "review") when it starts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pd::app {

/// Handles the words after `service NAME` (e.g. {"ready", "Rewarded"}); throws any
/// std::exception with what went wrong when the words make no sense.
using ServiceCommand = std::function<void(const std::vector<std::string>& words)>;

/// Routes `service name …` to handler, replacing an earlier handler of that name.
void RegisterServiceCommand(std::string name, ServiceCommand handler);
/// Forgets the handler of that name (a stand-in that goes away).
void UnregisterServiceCommand(std::string_view name);
/// The handler registered under name, or nullptr.
const ServiceCommand* FindServiceCommand(std::string_view name);
/// The registered service names, in alphabetical order.
std::vector<std::string> ServiceCommandNames();

}  // namespace pd::app
