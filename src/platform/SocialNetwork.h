#pragma once
// The social network's SDK: its initialisation, app activations and sharing a link. Calls
// return at once on the main thread; completions come once, later (never inside the call), on
// the main thread at the start of a frame, even when the behaviour that asked is gone by then
// (capture a Ref, never a bare this).
#include <functional>
#include <string>
#include <string_view>

namespace pd {

/// How a share ended.
struct ShareOutcome {
  bool cancelled = false;
  std::string error;   ///< empty when there was none
  std::string postId;  ///< the published post's id; empty when none came back
};

/// The social network's SDK. The game reaches the installed one through
/// SocialNetwork::Installed().
class SocialNetwork {
 public:
  /// Called once when initialisation ends (IsInitialized() then tells whether it worked).
  using InitCompletion = std::function<void()>;
  /// Called with false when the SDK's own screens cover the game, true when it shows again.
  using VisibilityHandler = std::function<void(bool gameShown)>;
  /// Called once with how the share ended.
  using ShareCompletion = std::function<void(const ShareOutcome& outcome)>;

  /// The SDK start-up installed (the local stand-in here, the network's SDK on a phone). While
  /// none is, every call is dropped with a warning (its completion never comes) and
  /// IsInitialized answers false.
  static SocialNetwork& Installed();

  virtual ~SocialNetwork() = default;
  /// True once the SDK is ready.
  virtual bool IsInitialized() const = 0;
  /// Starts the SDK; completion runs once when that ends; visibility for the rest of the run.
  virtual void Initialize(InitCompletion completion, VisibilityHandler visibility) = 0;
  /// Tells the network the app was activated; nothing comes back.
  virtual void ActivateApp() = 0;
  /// Shows the SDK's share screen for the link; completion gets the outcome.
  virtual void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
                         std::string_view pictureUrl, ShareCompletion completion) = 0;
};

}  // namespace pd
