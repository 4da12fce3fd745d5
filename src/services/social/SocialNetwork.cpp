// pd::SocialNetwork over the installed SDK.
#include <string>
#include <utility>

#include "platform/Log.h"
#include "services/social/SocialNetworkImpl.h"

namespace pd {
namespace {

services::SocialNetworkImpl*& Installed() {
  static services::SocialNetworkImpl* installed = nullptr;
  return installed;
}

services::SocialNetworkImpl* ServiceFor(std::string_view call) {
  services::SocialNetworkImpl* service = Installed();
  if (!service) Log::Warning("social network: " + std::string(call) + " dropped: no social network SDK is installed");
  return service;
}

}  // namespace

namespace services {
void InstallSocialNetwork(SocialNetworkImpl* service) { Installed() = service; }
}  // namespace services

namespace SocialNetwork {

bool IsInitialized() { return Installed() && Installed()->IsInitialized(); }
void Initialize(InitCompletion completion, VisibilityHandler visibility) {
  if (auto* service = ServiceFor("Initialize")) service->Initialize(std::move(completion), std::move(visibility));
}
void ActivateApp() {
  if (auto* service = ServiceFor("ActivateApp")) service->ActivateApp();
}
void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
               std::string_view pictureUrl, ShareCompletion completion) {
  if (auto* service = ServiceFor("ShareLink"))
    service->ShareLink(contentUrl, title, description, pictureUrl, std::move(completion));
}

}  // namespace SocialNetwork
}  // namespace pd
