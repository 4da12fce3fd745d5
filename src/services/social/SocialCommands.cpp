/*
 * Maps a two-word social command onto ending the oldest pending initialisation or share, with each
 * accepted word spelt out here.
 */
#include "services/social/SocialCommands.h"

#include <stdexcept>

namespace pd::services {

void RunSocialCommand(LocalSocialNetwork& service, const std::vector<std::string>& words) {
  constexpr const char* kUsage = "init ok|fail or share completed|posted|cancelled|error";
  if (words.size() != 2) throw std::invalid_argument("social: expected " + std::string(kUsage));
  const std::string& verb = words[0];
  const std::string& value = words[1];
  // A wrong value such as `init maybe` fails this test and the next, and so ends at the final
  // throw, as does an unknown share word after its four comparisons.
  if (verb == "init" && (value == "ok" || value == "fail")) return service.EndInitialize(value == "ok");
  if (verb == "share") {
    using End = LocalSocialNetwork::ShareEnd;
    if (value == "completed") return service.EndShare(End::Completed);
    if (value == "posted") return service.EndShare(End::Posted);
    if (value == "cancelled") return service.EndShare(End::Cancelled);
    if (value == "error") return service.EndShare(End::Error);
  }
  throw std::invalid_argument("social: expected " + std::string(kUsage) + ", got '" + verb + " " + value + "'");
}

}  // namespace pd::services
