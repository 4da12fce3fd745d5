#pragma once
// The automation protocol's answers for the review flow's stand-in: the words after
// `service review`.
#include <string>
#include <vector>

#include "services/review/LocalInAppReview.h"

namespace pd::services {

/// Carries out `request ok|ERROR` or `launch ok|ERROR`, ERROR an error code's name. Throws
/// std::invalid_argument saying what was expected, std::logic_error when nothing waits.
void RunReviewCommand(LocalInAppReview& service, const std::vector<std::string>& words);

}  // namespace pd::services
