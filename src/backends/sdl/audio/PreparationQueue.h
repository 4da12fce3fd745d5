#pragma once
// The sound card's background preparations (a song written, then converted to the device's
// format): one job at a time on one thread of its own, as a song's writing buffers are large.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace pd::sdl {

/// Jobs run in the order they were queued, except that a job someone waits for goes before
/// the others still queued. A job must not throw (wrap it in a std::packaged_task to hand its
/// result and failure on). Push, Hurry, Begin and Stop belong to one thread (the main one).
class PreparationQueue {
 public:
  /// What a job prepares (a clip's address): Hurry finds the job by it.
  using Key = const void*;

  PreparationQueue() = default;
  /// Stops as Stop does.
  ~PreparationQueue();
  PreparationQueue(const PreparationQueue&) = delete;
  PreparationQueue& operator=(const PreparationQueue&) = delete;

  /// Queues `job` last, under `key`. It runs once Begin has been called and the jobs before
  /// it are done.
  void Push(Key key, std::function<void()> job);
  /// Moves the queued job of `key` to the front; nothing when it has begun, is done or is unknown.
  void Hurry(Key key);
  /// Starts working through the queue, once; later calls do nothing.
  void Begin();
  /// Drops the jobs not begun and waits for the one running. The queue takes no more work.
  void Stop();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<Key, std::function<void()>>> jobs_;  // guarded by mutex_
  bool stopping_ = false;                                   // guarded by mutex_
  std::thread worker_;
};

}  // namespace pd::sdl
