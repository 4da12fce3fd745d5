/*
 * Returns process-wide state to its starting values by calling the reset, clear or install
 * function of each part that holds some. Most parts end up empty or with nothing installed;
 * analytics is the exception and gets a working service back. The test world runs this before and
 * after each test, so it has to work both on a fresh process and on whatever a test left.
 */
#include "support/RunState.h"

#include "engine/animation/ControllerLibrary.h"
#include "engine/device/ApplicationControl.h"
#include "engine/device/ClockControl.h"
#include "engine/device/RandomControl.h"
#include "engine/events/EventLog.h"
#include "engine/input/BackKeyTakers.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/components/OutputViewport.h"
#include "engine/render/components/UiHook.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Fields.h"
#include "platform/GamesService.h"
#include "platform/InAppReview.h"
#include "platform/Purchasing.h"
#include "platform/SocialNetwork.h"
#include "platform/VideoAds.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/common/Installed.h"

namespace test_support {

void ResetRunState() {
  pd::ResetStatics();
  // Recording stays off until a test world that asks for events turns it on again.
  pd::engine::EventLog::SetEnabled(false);
  pd::engine::TemplateStore::Instance().Clear();
  pd::engine::ClearControllerCache();
  pd::engine::InstallPrefs(nullptr);
  pd::engine::SeedRandom(kDefaultSeed);
  pd::engine::ClearClockOverride();
  pd::engine::SetStoreInstall(false);
  pd::engine::ClearQuitRequest();
  pd::engine::SetUrlOpener(nullptr);
  pd::engine::SetDataFolder({});
  pd::services::Install<pd::GamesService>(nullptr);
  pd::services::Install<pd::VideoAds>(nullptr);
  pd::services::Install<pd::Purchasing>(nullptr);
  pd::services::Install<pd::SocialNetwork>(nullptr);
  pd::services::Install<pd::InAppReview>(nullptr);
  // Static because Install is given its address: the object must outlive this call, and every
  // reset installs the same one.
  static pd::services::LocalAnalyticsService analytics;  // as the game has: events go to the event log
  pd::services::Install<pd::Analytics>(&analytics);
  // An empty value removes the hook, so drawing in the next test cannot call into objects of the
  // last one.
  pd::engine::SetUiCollector({});
  pd::engine::SetOutputViewport({});
  pd::engine::BackKeyTakers::Reset();
}

}  // namespace test_support
