#pragma once
// What pd::SocialNetwork forwards to: the local stand-in here, the network's SDK on a phone.
#include "platform/SocialNetwork.h"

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
};

/// Makes service the one pd::SocialNetwork forwards to; nullptr uninstalls (calls are dropped).
void InstallSocialNetwork(SocialNetworkImpl* service);

}  // namespace pd::services
