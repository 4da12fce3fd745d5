// A points preview lives one second of game time.
#include "canvas/HideScorePreview.h"

#include "platform/Time.h"
#include "platform/World.h"

namespace pindrelle {

void HideScorePreview::Describe(pd::Fields<HideScorePreview>& f) { f.Field("_time", &HideScorePreview::_time); }

void HideScorePreview::OnFrame() {
  _time += pd::Time::DeltaTime();
  if (_time > 1.0f) pd::Destroy(Object());
}

}  // namespace pindrelle
