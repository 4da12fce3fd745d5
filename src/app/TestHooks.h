#pragma once
// The hooks end-to-end and soak tests reach through the environment, installed at start.

namespace pd::app {

/// With PINDRELLE_TEST_KILL_BEFORE_WRITING=KEY set, the game kills itself (SIGKILL) the
/// moment it is about to store KEY, inside that write's transaction.
void InstallTestHooksFromEnvironment();

}  // namespace pd::app
