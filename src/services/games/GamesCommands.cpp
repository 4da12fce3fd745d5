/*
 * Turns a two-word command into one call on the local games service, checking the verb and its
 * value first, so a malformed command throws before the service is touched.
 */
#include "services/games/GamesCommands.h"

#include <stdexcept>

namespace pd::services {
namespace {

constexpr const char* kGamesUsage = "signedin true|false, signin STATUS or report true|false";

// Walks the enum by number, so it needs values without gaps from 0 and NotAuthenticated as the
// highest; a status added after it would be missing from the error text.
std::string AllStatusNames() {
  std::string names;
  for (int i = 0; i <= static_cast<int>(SignInStatus::NotAuthenticated); ++i) {
    if (!names.empty()) names += ", ";
    names += SignInStatusName(static_cast<SignInStatus>(i));
  }
  return names;
}

// Only the exact lower-case words pass: "True" or "1" throws, with the verb named in the message.
bool ParseFlag(const std::string& verb, const std::string& word) {
  if (word == "true") return true;
  if (word == "false") return false;
  throw std::invalid_argument("games " + verb + ": expected true or false, got '" + word + "'");
}

}  // namespace

void RunGamesCommand(LocalGamesService& service, const std::vector<std::string>& words) {
  if (words.size() != 2)
    throw std::invalid_argument("games: expected " + std::string(kGamesUsage) + ", got " + std::to_string(words.size()) +
                                " words");
  const std::string& verb = words[0];
  const std::string& value = words[1];
  if (verb == "signedin") {
    service.SetSignedIn(ParseFlag(verb, value));
  } else if (verb == "signin") {
    const std::optional<SignInStatus> status = SignInStatusFromName(value);
    if (!status)
      throw std::invalid_argument("games signin: no status named '" + value + "' (statuses: " + AllStatusNames() + ")");
    service.EndSignIn(*status);
  } else if (verb == "report") {
    service.EndReport(ParseFlag(verb, value));
  } else {
    throw std::invalid_argument("games: expected " + std::string(kGamesUsage) + ", got '" + verb + "'");
  }
}

}  // namespace pd::services
