#pragma once
// The completions a scripted stand-in holds until the script ends them, oldest first. A script
// that never answers must not grow the run's memory with every call the game makes: past
// kMaxPending the oldest is dropped unanswered, as it would have stayed, with one warning.
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace pd::services {

template <class Completion>
class PendingCalls {
 public:
  static constexpr std::size_t kMaxPending = 256;

  /// `what` names them in the warning ("review: launches").
  explicit PendingCalls(std::string what) : what_(std::move(what)) {}

  void Push(Completion completion) {
    if (calls_.size() >= kMaxPending) {
      calls_.pop_front();
      if (!warned_)
        Log::Warning(what_ + ": " + std::to_string(kMaxPending) +
                     " wait for the script to end them; the oldest are dropped unanswered from now on");
      warned_ = true;
    }
    calls_.push_back(std::move(completion));
  }

  /// The oldest, taken out; throws std::logic_error saying `whenNone` when none waits.
  Completion TakeOldest(const char* whenNone) {
    if (calls_.empty()) throw std::logic_error(whenNone);
    Completion oldest = std::move(calls_.front());
    calls_.pop_front();
    if (calls_.empty()) warned_ = false;
    return oldest;
  }

  std::size_t Size() const { return calls_.size(); }
  void Clear() {
    calls_.clear();
    warned_ = false;
  }

 private:
  std::string what_;
  std::deque<Completion> calls_;
  bool warned_ = false;
};

}  // namespace pd::services
