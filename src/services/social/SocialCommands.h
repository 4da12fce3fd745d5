#pragma once
// The automation protocol's answers for the social network SDK's stand-in: the words after
// `service social`.
#include <string>
#include <vector>

#include "services/social/LocalSocialNetwork.h"

namespace pd::services {

/// Carries out `init ok|fail` or `share completed|posted|cancelled|error`. Throws
/// std::invalid_argument saying what was expected, std::logic_error when nothing waits.
void RunSocialCommand(LocalSocialNetwork& service, const std::vector<std::string>& words);

}  // namespace pd::services
