#include "backends/sdl/audio/PreparationQueue.h"

#include <algorithm>

namespace pd::sdl {

PreparationQueue::~PreparationQueue() { Stop(); }

void PreparationQueue::Push(Key key, std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.emplace_back(key, std::move(job));
  }
  wake_.notify_one();
}

void PreparationQueue::Hurry(Key key) {
  const std::lock_guard lock(mutex_);
  const auto found = std::find_if(jobs_.begin(), jobs_.end(), [key](const auto& job) { return job.first == key; });
  if (found == jobs_.end() || found == jobs_.begin()) return;
  auto job = std::move(*found);
  jobs_.erase(found);
  jobs_.push_front(std::move(job));
}

void PreparationQueue::Begin() {
  if (worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
  }
  worker_ = std::thread([this] { Work(); });
}

void PreparationQueue::Stop() {
  std::deque<std::pair<Key, std::function<void()>>> dropped;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
  }
  dropped.clear();  // off the lock: a packaged job's waiters learn at once that it will not run
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

// A job is taken off the queue as it begins, so that Hurry only ever reorders waiting ones.
void PreparationQueue::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front().second);
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace pd::sdl
