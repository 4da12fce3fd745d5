#pragma once
// The boot scene (build index 0): the terms and privacy prompt on the first launch, the daily
// gem reward on each new calendar date, a silent sign-in, then the main menu.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace pindrelle {

class LoadingSceneManagerScript : public pd::BehaviourOf<LoadingSceneManagerScript> {
 public:
  static constexpr const char* kTypeName = "LoadingSceneManagerScript";

  /// Game seconds before the terms box shows on a launch that has not accepted them.
  static constexpr double kTermsBoxDelaySeconds = 1.0;
  /// Game seconds between the acceptance (or the start) and the menu's background load.
  static constexpr double kMenuDelaySeconds = 2.0;

  bool _hasAccepted = false;                     ///< the player has accepted the terms and privacy policy
  std::int32_t _dailyRewardAmount = 0;           ///< gems of today's reward, then of the next one (1..7)
  std::int32_t _day = 0;                         ///< calendar date of the last reward: day 1..31
  std::int32_t _month = 0;                       ///< month 1..12
  std::int32_t _year = 0;                        ///< full year
  pd::Ref<pd::Animator> termsAndPolicyAnimator;  ///< the terms box's animator, taken while not accepted
  std::string _termsUri;    ///< the terms page; the build setting "termsPageUrl" when the scene leaves it empty
  std::string _privacyUri;  ///< the privacy page; the build setting "privacyPageUrl" when left empty
  pd::Ref<pd::SceneObject> termsAndPrivacyBox;   ///< inactive until shown
  pd::Ref<pd::SceneObject> rewardBox;            ///< inactive until a reward is granted
  std::vector<pd::Ref<pd::SceneObject>> covers;  ///< one per day of the cycle (7), each with "ShowReward"

  static void Describe(pd::Fields<LoadingSceneManagerScript>& f);

  /// Takes the page addresses from the build settings when the scene left them empty.
  void OnWake() override;
  /// Reads the consent, starts LoadMenu, hands out the daily reward, signs in silently.
  void OnStart() override;

  /// The accept button: stores the consent and hides the terms box; the menu follows 2 s later.
  void AcceptAndPlay();
  /// Opens the terms page in the system's browser.
  void GoToTermsAndAgreement();
  /// Opens the privacy-policy page in the system's browser.
  void GoToPrivacyPolicy();

 private:
  void ReadConsent();
  void DailyRewardHandler();
  void LogInToPlayServices() const;
  pd::Routine LoadMenu();

  void ReadLastReward();
  bool IsRewardDateToday() const;
  void StoreRewardDate();
  void GrantGems() const;
  void ShowTodaysCover() const;
  void AdvanceRewardCycle();

  std::shared_ptr<pd::Scenes::Loading> menuLoading_;  // the menu's background load, once started
};

}  // namespace pindrelle
