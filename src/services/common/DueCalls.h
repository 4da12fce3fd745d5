#pragma once
// The completions a local service stand-in has made due, run at its next pump rather than
// inside the call that made them due, as a real service calls back later.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace pd::services {

class DueCalls {
 public:
  void Add(std::function<void()> call) { due_.push_back(std::move(call)); }
  void Clear() { due_.clear(); }

  /// Runs the calls due now; those they make due wait for the next run. A call that throws is
  /// logged as a failed completion of `service` and the others still run.
  void Run(const std::string& service) {
    std::vector<std::function<void()>> now;
    now.swap(due_);
    for (const auto& call : now) {
      try {
        call();
      } catch (const std::exception& e) {
        Log::Error(service + ": a completion failed: " + e.what());
      }
    }
  }

 private:
  std::vector<std::function<void()>> due_;
};

}  // namespace pd::services
