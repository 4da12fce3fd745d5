#pragma once
// Keeps every running routine with its owner and resumes each when its wait is over.
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace pd::engine {

struct Clockwork;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Takes the routine, runs it at once up to its first wait.
  void Start(Behaviour& owner, Routine routine);
  /// Stops every routine of `owner` (safe from inside one of them).
  void StopAll(const Behaviour& owner);
  /// Step 5 of the frame: next-frame, game-time, real-time and condition waits.
  void ResumeFrameWaits(const Clockwork& clock);
  /// Step 7: end-of-frame waits.
  void ResumeEndOfFrameWaits(const Clockwork& clock);
  /// Drops every routine (a restart).
  void Clear();
  size_t Count() const;

 private:
  struct Entry {
    Behaviour* owner = nullptr;
    std::weak_ptr<char> ownerLife;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  void Resume(size_t index);
  void Finish(Entry& entry);
  bool Ready(const Entry& entry, const Clockwork& clock, bool endOfFramePhase) const;
  void Compact();

  std::vector<Entry> entries_;
  int depth_ = 0;  // nested resumes in progress; compaction waits for 0
};

}  // namespace pd::engine
