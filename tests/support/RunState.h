#pragma once
// The one reset of everything a run keeps beside the world, so that each test starts as a
// fresh run does whatever the test before it left behind.

namespace test_support {

/// The seed every test's random generator starts from; a test that needs others seeds again.
inline constexpr unsigned long long kDefaultSeed = 1;

/// Puts every run-wide value back as a fresh run starts: the statics of the registered types,
/// the event log (off and empty), the template store, the animation controller cache, the
/// stored data (empty, in memory), the random generator (kDefaultSeed), the clock (no
/// override), the install source (not the store), the quit request, the url opener, the data
/// folder (none), the games and video ad services (none), the purchase service, the social
/// network SDK and the review flow (none), and the drawing hooks (no UI collector, no output
/// viewport).
/// The statics are those of the types registered so far: call it after registering.
void ResetRunState();

}  // namespace test_support
