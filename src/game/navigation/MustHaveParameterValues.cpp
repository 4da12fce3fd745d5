#include "navigation/MustHaveParameterValues.h"

#include "common/StoredKeys.h"
#include "platform/Time.h"
#include "platform/VideoAds.h"

namespace pindrelle {

void MustHaveParameterValues::Describe(pd::Fields<MustHaveParameterValues>& f) {
  f.Field("gameId", &MustHaveParameterValues::gameId);
}

// A level left while paused or sped up must not leave the menu frozen or racing.
void MustHaveParameterValues::OnStart() {
  pd::VideoAds::Installed().Initialize(gameId);
  Write(SelectableColorKey(0), 1);
  pd::Time::SetTimeScale(1.0f);
}

}  // namespace pindrelle
