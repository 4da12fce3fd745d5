#pragma once
#include "app/CommandLine.h"

namespace pd::app {
/// Plays the build list in a resizable 1280×720 window at vsync until the player quits.
int RunWindow(const CommandLine& line);
}  // namespace pd::app
