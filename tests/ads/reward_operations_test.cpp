// The offer window reaches the video rewards by operation name (its action texts are scene
// content): every name its table gives must be a one-argument operation of the real class,
// which the offer window's own tests cannot see through their stand-in.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "ads/VideoAdImplementation.h"
#include "platform/FieldCodecs.h"
#include "playerdata/GemsOrLife.h"

namespace {

TEST(RewardOperations, EveryRewardActionNamesAOneArgumentOperationOfTheVideoRewards) {
  const pd::ComponentType& rewards = pd::TypeOf<pindrelle::VideoAdImplementation>();
  EXPECT_EQ(rewards.name, pindrelle::GemsOrLife::kVideoAdsTypeName);
  for (const std::string_view action : {"ExtraBAllOnPause", "ExtraBAllOnGameLost", "SkipLevel", "BoostScore"}) {
    SCOPED_TRACE(action);
    const std::optional<std::string_view> name = pindrelle::RewardOperationOf(action);
    ASSERT_TRUE(name.has_value());
    const pd::OperationInfo* operation = rewards.FindOperation(*name);
    ASSERT_NE(operation, nullptr) << *name;
    EXPECT_EQ(operation->arity, 1) << *name;
  }
  EXPECT_FALSE(pindrelle::RewardOperationOf("Extraballonpause").has_value()) << "texts match exactly";
}

}  // namespace
