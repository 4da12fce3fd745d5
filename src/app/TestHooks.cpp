/*
 * Reads one environment variable at start and, when it is set, plants a hook in the preferences
 * store that kills the process just before the named key is written.
 */
#include "app/TestHooks.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/prefs/SqlitePrefs.h"

namespace pd::app {

void InstallTestHooksFromEnvironment() {
  const char* const killKey = std::getenv("PINDRELLE_TEST_KILL_BEFORE_WRITING");
  if (!killKey) return;
  // The key is copied into the hook because the hook outlives this call, while the text getenv
  // returns may change with the environment.
  engine::SqlitePrefs::InstallBeforeWritingKey([key = std::string(killKey)](std::string_view writing) {
    // SIGKILL cannot be caught, so no handler, destructor or exit routine runs, and the write is
    // cut off as in a sudden crash. The comparison is exact: other keys are written as usual.
    if (writing == key) std::raise(SIGKILL);
  });
}

}  // namespace pd::app
