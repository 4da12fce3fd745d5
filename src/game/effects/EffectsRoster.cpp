// The effects/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "effects/EnableObjectsOneByOne.h"
#include "effects/LettersWrittenWithBalls.h"
#include "effects/OneLetterAtAtime.h"
#include "platform/Fields.h"

namespace pindrelle {

void RegisterEffectsTypes() {
  pd::RegisterType(pd::TypeOf<LettersWrittenWithBalls>());
  pd::RegisterType(pd::TypeOf<OneLetterAtAtime>());
  pd::RegisterType(pd::TypeOf<EnableObjectsOneByOne>());
}

}  // namespace pindrelle
