#pragma once
// The analytics service's standard tutorial-step event, sent only for store installs.

namespace pindrelle {

/// Reports that the tutorial reached step `index` (nothing when not installed from the store).
void ReportTutorialStep(int index);

}  // namespace pindrelle
