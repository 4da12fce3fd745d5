/*
 * Ties the back key to the panel's active time: enabling registers a press of closeButton,
 * disabling withdraws it.
 */
#include "navigation/BackKeyCloses.h"

#include "platform/BackKey.h"
#include "platform/Log.h"

namespace pindrelle {

void BackKeyCloses::Describe(pd::Fields<BackKeyCloses>& f) { f.Field("closeButton", &BackKeyCloses::closeButton); }

void BackKeyCloses::OnEnable() {
  // Button and name are copied here, so a changed closeButton counts from the next enable.
  pd::BackKey::Opened(Object(), [button = closeButton, name = Object().Name()] {
    if (!button || !button->Press())
      pd::Log::Warning("BackKeyCloses on " + name + ": its close button is missing or cannot be pressed");
  });
}

void BackKeyCloses::OnDisable() { pd::BackKey::Closed(Object()); }

}  // namespace pindrelle
