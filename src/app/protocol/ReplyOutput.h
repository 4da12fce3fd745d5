#pragma once
// The protocol's reply stream. It takes standard output for itself and sends whatever else
// the process writes there (a library's or a behaviour's stray print) to standard error, so
// nothing but reply lines ever reaches the reader.
#include <string_view>

namespace pd::app {

class ReplyOutput {
 public:
  /// Keeps the real standard output for replies and points file 1 at standard error.
  ReplyOutput();
  /// Puts standard output back.
  ~ReplyOutput();
  ReplyOutput(const ReplyOutput&) = delete;
  ReplyOutput& operator=(const ReplyOutput&) = delete;

  /// Writes line and a newline at once, unbuffered; false when the reader has gone.
  bool Write(std::string_view line);

 private:
  int replies_ = 1;     // the descriptor replies go to
  bool moved_ = false;  // file 1 points at standard error until the destructor
};

}  // namespace pd::app
