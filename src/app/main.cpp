// pindrelle: the game in a window, or headless under the automation protocol.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessMain.h"
#include "app/TestHooks.h"
#include "app/WindowMain.h"

int main(int argc, char** argv) {
  // Drops the program's own name, so the parser sees only the arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto line = pd::app::ParseCommandLine(args, error);
  if (!line) {
    std::fprintf(stderr, "pindrelle: %s\n%s", error.c_str(), pd::app::Usage().c_str());
    return 2;
  }
  if (line->help) {
    std::fputs(pd::app::Usage().c_str(), stdout);
    return 0;
  }
  // Runs after the help and error exits, so those install nothing, and before either mode starts.
  pd::app::InstallTestHooksFromEnvironment();
  // The built-in folder is only a fallback for a command line that named none.
  if (line->runtime.contentFolder.empty()) line->runtime.contentFolder = PINDRELLE_CONTENT_DIR;
  return line->runtime.headless ? pd::app::RunHeadless(*line) : pd::app::RunWindow(*line);
}
