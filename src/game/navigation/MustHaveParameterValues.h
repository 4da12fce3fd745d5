#pragma once
// Values the rest of the game relies on, restored each time the main menu starts: the video
// ad service is initialised, the first ball colour is owned and the game runs at normal speed.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Settings.h"

namespace pindrelle {

class MustHaveParameterValues : public pd::BehaviourOf<MustHaveParameterValues> {
 public:
  static constexpr const char* kTypeName = "MustHaveParameterValues";

  /// The video ad service's game id (7 digits): the build setting "videoAdGameId" by default.
  std::string gameId = pd::Settings::Text("videoAdGameId", "");

  static void Describe(pd::Fields<MustHaveParameterValues>& f);

  /// Initialises the video ads, stores colour 0 as owned, sets the time scale to 1.
  void OnStart() override;
};

}  // namespace pindrelle
