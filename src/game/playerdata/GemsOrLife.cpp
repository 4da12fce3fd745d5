#include "playerdata/GemsOrLife.h"

#include <array>
#include <utility>

#include "audio/SoundManager.h"
#include "common/BallSupply.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "platform/FieldCodecs.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "playerdata/GemManager.h"
#include "playerdata/OfferTexts.h"

namespace pindrelle {

namespace {
// Left is the action text as the scene's buttons pass it, right the operation invoked. The match
// is exact, so the unusual capitals in "ExtraBAll" have to stay as long as the scenes use them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kRewardOperations{{
    {"ExtraBAllOnPause", "HandleExtraBallOnPause"},
    {"ExtraBAllOnGameLost", "HandleExtraBallOnLoss"},
    {"SkipLevel", "SkipLevelOnLoss"},
    {"BoostScore", "BoostScoreOnWin"},
}};

void PlayCombo() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayCombo();
}

// A reward operation of the video rewards, bound to the behaviour it is called on.
struct BoundOperation {
  pd::Component* behaviour = nullptr;
  const pd::OperationInfo* operation = nullptr;
  // Testing the operation is enough, because FindRewardOperation fills both pointers or neither.
  explicit operator bool() const { return operation != nullptr; }
};

// The action text is scene content, so the reward is reached by its operation's name: the
// video rewards on the object and their one-argument operation of that name, or nothing.
BoundOperation FindRewardOperation(const pd::Ref<pd::SceneObject>& object, std::string_view name) {
  if (!object) return {};
  pd::Component* rewards = object->FindComponent(GemsOrLife::kVideoAdsTypeName);
  const pd::OperationInfo* operation = rewards ? rewards->Type().FindOperation(name) : nullptr;
  if (!operation || operation->arity != 1) return {};
  return {rewards, operation};
}
}  // namespace

// The returned view points into the constant table, so it stays valid after the action string
// changes.
std::optional<std::string_view> RewardOperationOf(std::string_view action) {
  for (const auto& [text, operation] : kRewardOperations)
    if (text == action) return operation;
  return std::nullopt;
}

void GemsOrLife::Describe(pd::Fields<GemsOrLife>& f) {
  f.Field("adImplementation", &GemsOrLife::adImplementation)
      .Field("optionToWatchAdOrSpendGems", &GemsOrLife::optionToWatchAdOrSpendGems)
      .Field("gemsToSpend", &GemsOrLife::gemsToSpend)
      .Field("analyticsDataToSend", &GemsOrLife::analyticsDataToSend)
      .Field("buttonClicked", &GemsOrLife::buttonClicked)
      .Field("watchAd", &GemsOrLife::watchAd)
      .Field("offerTitle", &GemsOrLife::offerTitle)
      .Field("offerLine", &GemsOrLife::offerLine)
      .Field("shortOfGemsNote", &GemsOrLife::shortOfGemsNote);
  f.Operation("AdButton", &GemsOrLife::AdButton)
      .Operation("WatchAd", &GemsOrLife::WatchAd)
      .Operation("SpendGems", &GemsOrLife::SpendGems)
      .Operation("ClosePopUp", &GemsOrLife::ClosePopUp);
}

void GemsOrLife::OnStart() {
  if (optionToWatchAdOrSpendGems) optionToWatchAdOrSpendGems->SetActive(false);
  _gemManager = pd::FindOfType<GemManager>();
  // The level name is read once here and goes out with every event of this window.
  analyticsDataToSend = {{"LevelName", pd::Scenes::ActiveName()}};
}

void GemsOrLife::AdButton(std::string action) {
  PlayCombo();
  if (optionToWatchAdOrSpendGems) optionToWatchAdOrSpendGems->SetActive(true);
  buttonClicked = std::move(action);
  NameTheOffer();
  SendStoreEvent("wentForReward", analyticsDataToSend);
}

void GemsOrLife::WatchAd() {
  PlayCombo();
  watchAd = true;
  Dispatch();
  SendStoreEvent("watchedAdForReward", analyticsDataToSend);
}

void GemsOrLife::SpendGems() {
  SendStoreEvent("triedToSpendGemsForReward", analyticsDataToSend);
  GemManager::gemAmount = Read(kGemAmount);  // the stored gems: a grant may have come since
  if (GemManager::gemAmount < gemsToSpend) {
    SayTooFewGems();
    return;
  }
  if (!CanGrant()) {
    pd::Log::Error("GemsOrLife on " + Object().Name() + ": the \"" + buttonClicked + "\" reward has no " +
                   std::string(kVideoAdsTypeName) + " to grant it on adImplementation; no gems taken");
    return;
  }
  SendStoreEvent("spentGemsForReward", analyticsDataToSend);
  PlayCombo();
  watchAd = false;
  const StoredTogether purchase;  // the gems paid and what the reward stores: both or neither
  GemManager::gemAmount -= gemsToSpend;
  CommitGemAmount(_gemManager);
  Dispatch();
}

void GemsOrLife::ClosePopUp() {
  if (optionToWatchAdOrSpendGems) optionToWatchAdOrSpendGems->SetActive(false);
}

// The window's title and line name the reward asked for (an unknown action keeps the scene's
// words); a note left from an earlier try goes.
void GemsOrLife::NameTheOffer() {
  const BallSupply* stats = nullptr;
  if (pd::SceneObject* controller = pd::FindWithTag("GameController")) stats = controller->GetComponent<BallSupply>();
  if (const std::optional<OfferWording> wording =
          OfferWordingOf(buttonClicked, stats ? stats->ExtraBallsPerReward() : 0)) {
    if (pd::Text* title = offerTitle.Get()) title->text = wording->title;
    if (pd::Text* line = offerLine.Get()) line->text = wording->line;
  }
  if (pd::Text* note = shortOfGemsNote.Get()) note->Object().SetActive(false);
}

// Nothing is taken; the player hears the miss and reads how many gems are missing and where
// gems are sold, in the window that stays open.
void GemsOrLife::SayTooFewGems() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMiss();
  pd::Text* note = shortOfGemsNote.Get();
  if (!note) return;
  note->text = ShortOfGemsNote(gemsToSpend - GemManager::gemAmount);
  note->Object().SetActive(true);
}

// Gems are taken only when the reward asked for can be granted: a known action needs the
// video rewards' operation, an unknown one grants nothing by design.
bool GemsOrLife::CanGrant() const {
  const std::optional<std::string_view> operation = RewardOperationOf(buttonClicked);
  return !operation || FindRewardOperation(adImplementation, *operation);
}

void GemsOrLife::Dispatch() {
  if (const std::optional<std::string_view> operation = RewardOperationOf(buttonClicked)) {
    // Looked up again because WatchAd arrives here without having called CanGrant.
    if (const BoundOperation reward = FindRewardOperation(adImplementation, *operation))
      reward.operation->invoke(*reward.behaviour, pd::Json(watchAd));
    else
      pd::Log::Warning("GemsOrLife on " + Object().Name() + ": no " + std::string(kVideoAdsTypeName) + "." +
                       std::string(*operation) + "(bool) on adImplementation; the \"" + buttonClicked +
                       "\" reward was not granted");
  }
  ClosePopUp();
  // Reset only after the invocation, which passes the flag on; the next offer starts unchosen.
  watchAd = false;
}

}  // namespace pindrelle
