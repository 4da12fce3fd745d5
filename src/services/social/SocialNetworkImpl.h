#pragma once
// What pd::SocialNetwork forwards to: the local stand-in here, the network's SDK on a phone.
#include "platform/SocialNetwork.h"
#include "services/common/Installed.h"

namespace pd::services {

/// One social network SDK behind pd::SocialNetwork (the same operations, the same contract).
class SocialNetworkImpl {
 public:
  virtual ~SocialNetworkImpl() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(SocialNetwork::InitCompletion completion, SocialNetwork::VisibilityHandler visibility) = 0;
  virtual void ActivateApp() = 0;
  virtual void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
                         std::string_view pictureUrl, SocialNetwork::ShareCompletion completion) = 0;

  // How a dropped call names the service in its warning (services/common/Installed.h).
  static constexpr const char* kService = "social network";
  static constexpr const char* kWhat = "social network SDK";
};

/// Makes service the one pd::SocialNetwork forwards to (see services/common/Installed.h).
inline void InstallSocialNetwork(SocialNetworkImpl* service) { Installed<SocialNetworkImpl>::Install(service); }

}  // namespace pd::services
