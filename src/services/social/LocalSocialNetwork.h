#pragma once
// The social network SDK's local stand-in. Every call it gets is recorded in the event log as
// {"kind":"service","service":"social","call":…}. Headless it waits for the protocol's
// `service social init ok|fail` and `service social share completed|posted|cancelled|error`.
// In a window it initialises by itself and a share shows a share sheet (the link and title)
// that the player posts or cancels with the mouse; while the sheet covers the game the
// visibility handler hears false, then true. Nothing is posted anywhere.
#include <functional>
#include <string>
#include <vector>

#include "platform/SocialNetwork.h"
#include "services/common/DueCalls.h"
#include "services/common/PendingCalls.h"
#include "services/sheets/ServiceSheet.h"

namespace pd::services {

class LocalSocialNetwork final : public SocialNetwork {
 public:
  enum class Mode { Scripted, Windowed };
  /// How the protocol ends a share: without a post id, with one, cancelled, with an error.
  enum class ShareEnd { Completed, Posted, Cancelled, Error };

  explicit LocalSocialNetwork(Mode mode = Mode::Scripted) : mode_(mode) {}

  bool IsInitialized() const override { return initialized_; }
  void Initialize(SocialNetwork::InitCompletion completion, SocialNetwork::VisibilityHandler visibility) override;
  void ActivateApp() override;
  void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
                 std::string_view pictureUrl, SocialNetwork::ShareCompletion completion) override;

  /// Ends the oldest pending initialisation (`init ok|fail`). Throws std::logic_error when none is pending.
  void EndInitialize(bool ok);
  /// Ends the oldest pending share (`share …`). Throws std::logic_error when none is pending.
  void EndShare(ShareEnd end);

  /// Once a frame: calls the completions answered before this call, oldest first.
  void Pump();
  /// A fresh start: uninitialised, nothing pending, no handler.
  void Reset(Mode mode);

 private:
  void Due(std::function<void()> call) { due_.Add(std::move(call)); }
  void Visible(bool shown);

  Mode mode_ = Mode::Scripted;
  bool initialized_ = false;
  PendingCalls<SocialNetwork::InitCompletion> pendingInits_{"social: initialisations"};
  PendingCalls<SocialNetwork::ShareCompletion> pendingShares_{"social: shares"};
  SocialNetwork::VisibilityHandler visibility_;
  DueCalls due_;
  ServiceSheet sheet_;
};

}  // namespace pd::services
