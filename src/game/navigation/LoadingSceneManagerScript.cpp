#include "navigation/LoadingSceneManagerScript.h"

#include <functional>

#include "ads/PurchaseDelivery.h"
#include "ads/Purchaser.h"
#include "common/Saturating.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/GamesService.h"
#include "platform/Settings.h"

namespace pindrelle {

namespace {
constexpr int kDaysInRewardCycle = 7;
}  // namespace

void LoadingSceneManagerScript::Describe(pd::Fields<LoadingSceneManagerScript>& f) {
  f.Field("_hasAccepted", &LoadingSceneManagerScript::_hasAccepted)
      .Field("_dailyRewardAmount", &LoadingSceneManagerScript::_dailyRewardAmount)
      .Field("_day", &LoadingSceneManagerScript::_day)
      .Field("_month", &LoadingSceneManagerScript::_month)
      .Field("_year", &LoadingSceneManagerScript::_year)
      .Field("termsAndPolicyAnimator", &LoadingSceneManagerScript::termsAndPolicyAnimator)
      .Field("_termsUri", &LoadingSceneManagerScript::_termsUri)
      .Field("_privacyUri", &LoadingSceneManagerScript::_privacyUri)
      .Field("termsAndPrivacyBox", &LoadingSceneManagerScript::termsAndPrivacyBox)
      .Field("rewardBox", &LoadingSceneManagerScript::rewardBox)
      .Field("covers", &LoadingSceneManagerScript::covers);
  f.Operation("AcceptAndPlay", &LoadingSceneManagerScript::AcceptAndPlay)
      .Operation("GoToTermsAndAgreement", &LoadingSceneManagerScript::GoToTermsAndAgreement)
      .Operation("GoToPrivacyPolicy", &LoadingSceneManagerScript::GoToPrivacyPolicy);
}

void LoadingSceneManagerScript::OnWake() {
  if (_termsUri.empty()) _termsUri = pd::Settings::Text("termsPageUrl", "");
  if (_privacyUri.empty()) _privacyUri = pd::Settings::Text("privacyPageUrl", "");
}

void LoadingSceneManagerScript::OnStart() {
  ReadConsent();
  StartRoutine(LoadMenu());
  DailyRewardHandler();
  LogInToPlayServices();
  // The store hands at once what earlier runs paid for and never received.
  if (!Purchaser::m_StoreController) PurchaseDelivery::SetUpCatalogue();
}

// The box starts inactive, so its animator is looked for among inactive objects too.
void LoadingSceneManagerScript::ReadConsent() {
  if (Read(kHasAcceptedTermsAndPrivacyPolica) == 1) {
    _hasAccepted = true;
  } else if (!termsAndPolicyAnimator && termsAndPrivacyBox) {
    termsAndPolicyAnimator = termsAndPrivacyBox->GetComponentInChildren<pd::Animator>(true);
  }
}

// --- The way to the menu ---

pd::Routine LoadingSceneManagerScript::LoadMenu() {
  if (!_hasAccepted) {
    co_await pd::WaitSeconds(kTermsBoxDelaySeconds);
    if (termsAndPrivacyBox) termsAndPrivacyBox->SetActive(true);
    const std::function<bool()> accepted = [this] { return _hasAccepted; };
    co_await pd::WaitUntil(accepted);
  }
  co_await pd::WaitSeconds(kMenuDelaySeconds);
  // NOTE: the engine holds no assets that outlive their scene, so there is nothing unused to
  // release here; a build with loaded textures would ask for that at this point.
  menuLoading_ = pd::Scenes::LoadInBackground("Menu");
  const std::function<bool()> loaded = [this] { return !menuLoading_ || menuLoading_->IsDone(); };
  co_await pd::WaitUntil(loaded);
}

void LoadingSceneManagerScript::AcceptAndPlay() {
  SendStoreEvent("privacyAccepted");
  _hasAccepted = true;
  Write(kHasAcceptedTermsAndPrivacyPolica, 1);
  if (termsAndPolicyAnimator) termsAndPolicyAnimator->SetTrigger("HideTermsAndPrivacy");
}

void LoadingSceneManagerScript::GoToTermsAndAgreement() { pd::Application::OpenUrl(_termsUri); }

void LoadingSceneManagerScript::GoToPrivacyPolicy() { pd::Application::OpenUrl(_privacyUri); }

// --- The daily reward: 1 to 7 gems, one step per launch on a new date, then 1 again ---

void LoadingSceneManagerScript::DailyRewardHandler() {
  ReadLastReward();
  if (IsRewardDateToday()) return;
  SendStoreEvent("RewardGained", {{"DailyRewardAmount", _dailyRewardAmount}});
  const StoredTogether reward;  // date, gems and the next amount: all stored or none
  StoreRewardDate();
  GrantGems();
  ShowTodaysCover();
  AdvanceRewardCycle();
}

void LoadingSceneManagerScript::ReadLastReward() {
  _dailyRewardAmount = Read(kDailyRewardAmount);
  _day = Read(kDayOfReward);
  _month = Read(kMonthOfReward);
  _year = Read(kYearOfReward);
}

// Any other date is a new day, an earlier one included (a clock set back).
bool LoadingSceneManagerScript::IsRewardDateToday() const {
  const pd::LocalDateTime today = pd::Clock::Now();
  return today.day == _day && today.month == _month && today.year == _year;
}

void LoadingSceneManagerScript::StoreRewardDate() {
  const pd::LocalDateTime today = pd::Clock::Now();
  Write(kDayOfReward, today.day);
  Write(kMonthOfReward, today.month);
  Write(kYearOfReward, today.year);
}

// Straight into the store: the gem display of the next scene reads it from there.
void LoadingSceneManagerScript::GrantGems() const {
  Write(kGemAmount, SaturatingAdd(Read(kGemAmount), _dailyRewardAmount));
}

// The days of the cycle before today were collected: their gifts show uncovered, and today's
// cover is lifted by its animation.
void LoadingSceneManagerScript::ShowTodaysCover() const {
  if (rewardBox) rewardBox->SetActive(true);
  const int index = _dailyRewardAmount - 1;
  for (int day = 0; day < index && day < static_cast<int>(covers.size()); ++day)
    if (pd::SceneObject* collected = covers[static_cast<size_t>(day)].Get()) collected->SetActive(false);
  if (index < 0 || index >= static_cast<int>(covers.size())) return;
  const pd::SceneObject* cover = covers[static_cast<size_t>(index)].Get();
  pd::Animator* animator = cover ? cover->GetComponent<pd::Animator>() : nullptr;
  if (animator) animator->SetTrigger("ShowReward");
}

void LoadingSceneManagerScript::AdvanceRewardCycle() {
  _dailyRewardAmount = _dailyRewardAmount > kDaysInRewardCycle - 1 ? 1 : _dailyRewardAmount + 1;
  Write(kDailyRewardAmount, _dailyRewardAmount);
}

void LoadingSceneManagerScript::LogInToPlayServices() const {
  pd::GamesService::Installed().Authenticate(pd::SignInInteractivity::Silent, [](pd::SignInStatus) {});
}

}  // namespace pindrelle
