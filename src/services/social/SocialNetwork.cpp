// The installed social network SDK, and what the game meets while none is.
#include "platform/SocialNetwork.h"

#include "services/common/Installed.h"

namespace pd {
namespace {

// No social network SDK: calls are dropped with a warning (their completions never come), and
// it is never initialised.
class MissingSocialNetwork final : public SocialNetwork {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize(InitCompletion, VisibilityHandler) override { Drop("Initialize"); }
  void ActivateApp() override { Drop("ActivateApp"); }
  void ShareLink(std::string_view, std::string_view, std::string_view, std::string_view, ShareCompletion) override {
    Drop("ShareLink");
  }

 private:
  static void Drop(std::string_view call) { services::WarnDropped("social network", call, "social network SDK"); }
};

}  // namespace

SocialNetwork& SocialNetwork::Installed() {
  static MissingSocialNetwork missing;
  return services::Installed<SocialNetwork>::Or(missing);
}

}  // namespace pd
