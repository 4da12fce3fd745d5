#pragma once
// The command line of pindrelle: [--headless] [--data DIR] [--content DIR] [--seed N]
// [--clock YYYY-MM-DDTHH:MM:SS] [--store-install] [--script FILE] [--screenshots DIR]
// [--quit-after SECONDS] [--screenshot FILE] [--size WxH] [--safe-inset L,T,R,B].
#include <optional>
#include <string>
#include <vector>

#include "app/Runtime.h"

namespace pd::app {

struct CommandLine {
  RuntimeOptions runtime;
  std::string scriptFile;  // headless commands from a file instead of standard input
  // Window only: after `quitAfter` seconds of real time, write the window's frame to
  // `screenshotFile` (when given) and quit. For the real-window smoke test.
  std::string screenshotFile;
  double quitAfter = 0.0;
  // --safe-inset was given: it wins over the inset stored for the window.
  bool safeInsetGiven = false;

  bool help = false;
};

/// Parses the arguments (without the program name); a fault gives an error naming the argument.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
/// Reads "L,T,R,B": four whole numbers of pixels, each from 0 to the largest screen side; false
/// (inset unspecified) otherwise.
bool ParseSafeInset(const std::string& text, engine::SafeInset& inset);
/// The usage text.
std::string Usage();

}  // namespace pd::app
