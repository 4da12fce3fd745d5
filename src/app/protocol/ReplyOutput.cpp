/*
 * Splits the process's output by swapping descriptors: the constructor duplicates descriptor 1 and
 * then points 1 at standard error, Write sends each line straight to the duplicate, and the
 * destructor reverses the swap if it took place.
 */
#include "app/protocol/ReplyOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

namespace pd::app {

ReplyOutput::ReplyOutput() {
  // Text already buffered belongs to the old target, so both buffers are emptied before descriptor
  // 1 changes.
  std::cout.flush();
  std::fflush(stdout);
  const int kept = ::dup(STDOUT_FILENO);
  if (kept < 0) return;  // no spare descriptor: replies share standard output with the rest
  if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    ::close(kept);
    return;
  }
  replies_ = kept;
  moved_ = true;
}

ReplyOutput::~ReplyOutput() {
  if (!moved_) return;
  std::cout.flush();
  std::fflush(stdout);
  ::dup2(replies_, STDOUT_FILENO);
  ::close(replies_);
}

bool ReplyOutput::Write(std::string_view line) {
  std::string text(line);
  text += '\n';
  size_t done = 0;
  // write may accept only part of the text, so the loop resumes at done; a call interrupted by a
  // signal is simply repeated.
  while (done < text.size()) {
    const ssize_t n = ::write(replies_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace pd::app
