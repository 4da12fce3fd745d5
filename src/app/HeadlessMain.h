#pragma once
#include "app/CommandLine.h"

namespace pd::app {
/// Plays the build list without a window or sound card under the automation protocol:
/// commands from standard input (or --script), one JSON reply line each on standard output.
/// Returns the exit status: 0 after `quit` or the end of input, 1 when start-up fails.
int RunHeadless(const CommandLine& line);
}  // namespace pd::app
