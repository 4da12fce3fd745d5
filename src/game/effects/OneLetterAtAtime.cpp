/*
 * Hides the letters at start, then a single coroutine, begun by the first frame update, turns them
 * back on in order.
 */
#include "effects/OneLetterAtAtime.h"

namespace pindrelle {

void OneLetterAtAtime::Describe(pd::Fields<OneLetterAtAtime>& f) {
  f.Field("letters", &OneLetterAtAtime::letters).Field("hasSigned", &OneLetterAtAtime::hasSigned);
}

void OneLetterAtAtime::OnStart() {
  for (const auto& letter : letters)
    if (letter) letter->SetActive(false);
}

void OneLetterAtAtime::OnFrame() {
  if (hasSigned) return;
  StartRoutine(ActivateLetters());
  hasSigned = true;
}

pd::Routine OneLetterAtAtime::ActivateLetters() {
  for (const auto& letter : letters) {
    co_await pd::WaitSeconds(kSecondsPerLetter);
    // The third letter appears after about 0.6 s; an empty entry still takes its turn.
    if (letter) letter->SetActive(true);
  }
}

}  // namespace pindrelle
