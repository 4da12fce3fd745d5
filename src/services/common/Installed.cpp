/*
 * Words and logs the shared warning for calls that find no service installed, naming service, call
 * and gap.
 */
#include "services/common/Installed.h"

#include <string>

#include "platform/Log.h"

namespace pd::services {

void WarnDropped(std::string_view service, std::string_view call, std::string_view missing) {
  Log::Warning(std::string(service) + ": " + std::string(call) + " dropped: no " + std::string(missing) +
               " is installed");
}

}  // namespace pd::services
