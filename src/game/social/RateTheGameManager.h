#pragma once
// Asks the store's in-app review flow for its rating prompt: from the twelfth scene change of
// a run on, and whenever a rate button is pressed. One manager lives for the whole run (a
// copy met later destroys itself), and its scene-change subscription ends with it.
#include <optional>

#include "platform/Behaviour.h"
#include "platform/InAppReview.h"

namespace pindrelle {

class RateTheGameManager : public pd::BehaviourOf<RateTheGameManager> {
 public:
  static constexpr const char* kTypeName = "RateTheGameManager";
  /// Scene changes that pass before the automatic prompt (the 12th launches it).
  static constexpr int kChangesBeforePrompt = 11;

  static inline int counter = 0;                        ///< active-scene changes seen this run
  static inline pd::Ref<RateTheGameManager> _instance;  ///< the one live manager
  std::optional<pd::ReviewTicket> _playReviewInfo;      ///< the granted flow; empty until then

  static void Describe(pd::Fields<RateTheGameManager>& f);

  /// The first manager survives scene loads; a later copy destroys its own object.
  void OnWake() override;
  /// Requests the flow and subscribes to scene changes.
  void OnStart() override;
  /// Launches the flow with the kept ticket.
  void RateTheGame();

 private:
  void OnSceneChanged();
};

}  // namespace pindrelle
