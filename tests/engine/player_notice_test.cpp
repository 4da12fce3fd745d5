// The engine's notice to the player: shown for a few seconds of real time, recorded once.
#include <gtest/gtest.h>

#include "engine/device/PlayerNotice.h"
#include "engine/events/EventLog.h"

namespace pd::engine {
namespace {

TEST(PlayerNoticeTest, ANoticeStaysForItsSecondsAndIsRecordedAsAnEvent) {
  EventLog::SetEnabled(true);
  EventLog::Drain();
  ShowPlayerNotice("progress cannot be saved: disk full");
  int notices = 0;
  for (const auto& event : EventLog::Drain()) notices += event.value("kind", "") == "message";
  EXPECT_EQ(notices, 1);
  AgePlayerNotice(kNoticeSeconds - 0.5f);
  EXPECT_EQ(CurrentPlayerNotice(), "progress cannot be saved: disk full");
  AgePlayerNotice(1.0f);
  EXPECT_EQ(CurrentPlayerNotice(), "");
  EventLog::SetEnabled(false);
}

}  // namespace
}  // namespace pd::engine
