#pragma once
// Shows a row of letters one after the other, one every 0.2 s of game time, once for the
// life of its object, starting in the frame it is first active.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class OneLetterAtAtime : public pd::BehaviourOf<OneLetterAtAtime> {
 public:
  static constexpr const char* kTypeName = "OneLetterAtAtime";
  /// Game seconds before each letter.
  static constexpr double kSecondsPerLetter = 0.2;

  std::vector<pd::Ref<pd::SceneObject>> letters;  ///< in the order they appear (set in the scene)
  bool hasSigned = false;                         ///< the reveal has been started

  static void Describe(pd::Fields<OneLetterAtAtime>& f);

  /// Hides every letter.
  void OnStart() override;
  /// Starts the reveal the first time.
  void OnFrame() override;

 private:
  pd::Routine ActivateLetters();
};

}  // namespace pindrelle
