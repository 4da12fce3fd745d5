// pd::SocialNetwork over the installed SDK.
#include <string>
#include <utility>

#include "platform/Log.h"
#include "services/social/SocialNetworkImpl.h"

namespace pd {
namespace {

// Free calls are forwarded to one installed implementation, held as a borrowed pointer in a
// function-local static that starts null. Installing writes through the returned reference, and
// the calls below read it afresh each time, so a replacement takes effect at once.
services::SocialNetworkImpl*& InstalledSocialNetwork() {
  static services::SocialNetworkImpl* installed = nullptr;
  return installed;
}

// Returns null after logging, so a dropped call never runs its completion and callers must not
// wait for one.
services::SocialNetworkImpl* SocialNetworkFor(std::string_view call) {
  services::SocialNetworkImpl* service = InstalledSocialNetwork();
  if (!service) Log::Warning("social network: " + std::string(call) + " dropped: no social network SDK is installed");
  return service;
}

}  // namespace

namespace services {
void InstallSocialNetwork(SocialNetworkImpl* service) { InstalledSocialNetwork() = service; }
}  // namespace services

namespace SocialNetwork {

// Asks without the logging lookup, so polling before an install gives false and no warning.
bool IsInitialized() { return InstalledSocialNetwork() && InstalledSocialNetwork()->IsInitialized(); }
void Initialize(InitCompletion completion, VisibilityHandler visibility) {
  if (auto* service = SocialNetworkFor("Initialize")) service->Initialize(std::move(completion), std::move(visibility));
}
void ActivateApp() {
  if (auto* service = SocialNetworkFor("ActivateApp")) service->ActivateApp();
}
void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
               std::string_view pictureUrl, ShareCompletion completion) {
  if (auto* service = SocialNetworkFor("ShareLink"))
    service->ShareLink(contentUrl, title, description, pictureUrl, std::move(completion));
}

}  // namespace SocialNetwork
}  // namespace pd
