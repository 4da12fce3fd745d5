// pd::SocialNetwork over the installed SDK.
#include <string>
#include <utility>

#include "services/social/SocialNetworkImpl.h"

namespace pd {

// The service the calls below forward to (a name of its own: sources are compiled in batches).
using SocialNetworkSlot = services::Installed<services::SocialNetworkImpl>;

namespace SocialNetwork {

bool IsInitialized() { return SocialNetworkSlot::Get() && SocialNetworkSlot::Get()->IsInitialized(); }
void Initialize(InitCompletion completion, VisibilityHandler visibility) {
  if (auto* service = SocialNetworkSlot::For("Initialize"))
    service->Initialize(std::move(completion), std::move(visibility));
}
void ActivateApp() {
  if (auto* service = SocialNetworkSlot::For("ActivateApp")) service->ActivateApp();
}
void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
               std::string_view pictureUrl, ShareCompletion completion) {
  if (auto* service = SocialNetworkSlot::For("ShareLink"))
    service->ShareLink(contentUrl, title, description, pictureUrl, std::move(completion));
}

}  // namespace SocialNetwork
}  // namespace pd
