#pragma once
// The scene's loading curtain as the folders below navigation see it: a button that changes
// the scene closes it first. navigation/LoadingScreen is the one kind.
#include "platform/Behaviour.h"

namespace pindrelle {

class Curtain : public pd::Behaviour {
 public:
  static constexpr const char* kTypeName = "Curtain";
  static void Describe(pd::Fields<Curtain>&) {}

  /// Closes over the scene and blocks every touch on it.
  virtual void CLoseTheCurtain() = 0;
};

}  // namespace pindrelle
