#pragma once
// The failure of one protocol command: its message becomes the reply's "error".
#include <stdexcept>

namespace pd::app {

/// Thrown by command handlers with what went wrong; the session answers {"ok":false,"error":…}.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pd::app
