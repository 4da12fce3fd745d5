/*
 * Checks a two-word review command, translates its result word into an error code and ends the
 * oldest pending request or launch with it.
 */
#include "services/review/ReviewCommands.h"

#include <stdexcept>

namespace pd::services {

void RunReviewCommand(LocalInAppReview& service, const std::vector<std::string>& words) {
  constexpr const char* kUsage =
      "request ok|ERROR or launch ok|ERROR (ERROR: ErrorRequestingFlow, ErrorLaunchingFlow, PlayStoreNotFound)";
  if (words.size() != 2 || (words[0] != "request" && words[0] != "launch"))
    throw std::invalid_argument("review: expected " + std::string(kUsage));
  std::optional<ReviewErrorCode> code =
      words[1] == "ok" ? std::optional(ReviewErrorCode::NoError) : ReviewErrorCodeFromName(words[1]);
  // "NoError" is a real name in the code table, so the lookup finds it, but success may only be
  // spelt "ok"; `request NoError` is refused like an unknown name.
  if (!code || (words[1] != "ok" && *code == ReviewErrorCode::NoError))
    throw std::invalid_argument("review " + words[0] + ": no error code named '" + words[1] + "'; expected " + kUsage);
  if (words[0] == "request")
    service.EndRequest(*code);
  else
    service.EndLaunch(*code);
}

}  // namespace pd::services
