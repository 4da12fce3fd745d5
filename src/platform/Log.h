#pragma once
// The platform log: one line per message, to standard error and to pindrelle.log in the
// data folder. Never to standard output, which belongs to the automation protocol.
#include <string_view>

namespace pd::Log {

/// Something worth knowing that is not a problem (a service answered, a choice was made).
void Info(std::string_view text);
/// Something failed and the game carries on with a safe default.
void Warning(std::string_view text);
/// Something failed that the player may notice; the game still carries on.
void Error(std::string_view text);

}  // namespace pd::Log
