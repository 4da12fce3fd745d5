/*
 * Keeps a single promotion popup across scenes and shows or hides it by moving its panel, so the
 * object stays active while hidden. Waking claims the static instance and subscribes to scene
 * changes, and arriving at either of two named scenes opens the panel. Opening also hands the back
 * key a closing handler. Opening on request, closing and following the link each send a store
 * event; the automatic opening sends none.
 */
#include "social/CrossPromoManager.h"

#include "common/StoreAnalytics.h"
#include "platform/Application.h"
#include "platform/BackKey.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
constexpr pd::Vec3 kShown{0.0f, 0.0f, 0.0f};
constexpr pd::Vec3 kHidden{0.0f, 1000.0f, 0.0f};

// Every occurrence of prefix taken out of text.
std::string WithoutEvery(std::string text, const std::string& prefix) {
  // An empty prefix is found at every position and erases nothing, so the loop below would never
  // end.
  if (prefix.empty()) return text;
  // The search goes on from the cut, not from the start: taking "ab" out of "aabb" leaves "ab".
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
    text.erase(at, prefix.size());
  return text;
}
}  // namespace

void CrossPromoManager::Describe(pd::Fields<CrossPromoManager>& f) {
  f.Static("_instance", &_instance).Field("sceneName", &CrossPromoManager::sceneName);
  f.Operation("ShowCrossPromoPopup", &CrossPromoManager::ShowCrossPromoPopup)
      .Operation("HideCrossPromoPopup", &CrossPromoManager::HideCrossPromoPopup)
      .Operation("OpenPromotedSubjectGooglePlay", &CrossPromoManager::OpenPromotedSubjectGooglePlay)
      .Operation("ShowCrossPromoPopupAutomatic", &CrossPromoManager::ShowCrossPromoPopupAutomatic);
}

void CrossPromoManager::OnWake() {
  // A second copy destroys itself here, before it can replace the instance or subscribe to scene
  // changes.
  if (_instance && _instance.Get() != this) {
    pd::Destroy(Object());
    return;
  }
  _instance = this;
  // The panel sits under its own canvas: the whole tree survives.
  pd::SceneObject* root = &Object();
  while (root->Parent()) root = root->Parent();
  pd::KeepAcrossScenes(*root);
  pd::Scenes::OnActiveSceneChanged(*this, [this](const std::string&, const std::string& active) {
    sceneName = active;
    if (sceneName == "Menu" || sceneName == "FinalScene") ShowCrossPromoPopupAutomatic();
  });
}

void CrossPromoManager::ShowCrossPromoPopup() {
  ShowPanel();
  SendStoreEvent("Cross Promo Opened");
}

void CrossPromoManager::HideCrossPromoPopup() {
  GetTransform().SetLocalPosition(kHidden);
  pd::BackKey::Closed(Object());
  SendStoreEvent("Cross Promo Closed");
}

void CrossPromoManager::OpenPromotedSubjectGooglePlay(std::string pathtoopen) {
  pd::Application::OpenUrl(pathtoopen);
  // The link is opened whole; only the event name is shortened by the configured prefix.
  SendStoreEvent("PromotionClicked " + WithoutEvery(pathtoopen, pd::Settings::Text("crossPromoStorePrefix", "")));
}

void CrossPromoManager::ShowCrossPromoPopupAutomatic() { ShowPanel(); }

// Open, the popup takes the back key: a press closes it as its close button does.
void CrossPromoManager::ShowPanel() {
  GetTransform().SetLocalPosition(kShown);
  pd::BackKey::Opened(Object(), [this] { HideCrossPromoPopup(); });
}

// Compares with the exact position ShowPanel sets; a panel anywhere else counts as hidden.
bool CrossPromoManager::IsShown() const { return GetTransform().LocalPosition() == kShown; }

}  // namespace pindrelle
