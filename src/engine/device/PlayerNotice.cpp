/*
 * Holds one notice in a function-local static: showing a new one replaces it, logs it and records
 * it, and ageing counts it down in real seconds.
 */
#include "engine/device/PlayerNotice.h"

#include "platform/Log.h"
#include "platform/Notices.h"

namespace pd::engine {
namespace {

struct Notice {
  std::string text;
  float secondsLeft = 0.0f;
};

Notice& Shown() {
  static Notice notice;
  return notice;
}

}  // namespace

void ShowPlayerNotice(std::string_view text) {
  Shown() = Notice{std::string(text), kNoticeSeconds};
  Log::Error(text);
  Notices::Shown(text);  // recorded as the game's own messages are
}

const std::string& CurrentPlayerNotice() { return Shown().text; }

void AgePlayerNotice(float realSeconds) {
  Notice& notice = Shown();
  if (notice.text.empty()) return;
  notice.secondsLeft -= realSeconds;
  // Resets the text too, since empty text means no notice.
  if (notice.secondsLeft <= 0.0f) notice = Notice{};
}

}  // namespace pd::engine
