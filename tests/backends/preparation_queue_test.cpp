// The sound card's background preparations: one at a time, in order, with the one a Play
// waits for taken first.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/audio/PreparationQueue.h"

namespace pd {
namespace {

// Jobs that write their name down as they run; `Gate` holds one up until it is opened.
class Jobs {
 public:
  // A job under the key `name` (its address: the strings below live as long as the test).
  std::future<void> Push(sdl::PreparationQueue& queue, const std::string& name, std::shared_future<void> gate = {}) {
    auto job = std::make_shared<std::packaged_task<void()>>([this, &name, gate] {
      Note(name + " began");
      if (gate.valid()) gate.wait();
      Note(name);
    });
    std::future<void> done = job->get_future();
    queue.Push(&name, [job] { (*job)(); });
    return done;
  }

  std::vector<std::string> Ran() {
    const std::lock_guard lock(mutex_);
    return ran_;
  }

 private:
  void Note(const std::string& what) {
    const std::lock_guard lock(mutex_);
    ran_.push_back(what);
  }

  std::mutex mutex_;
  std::vector<std::string> ran_;
};

const std::string kA = "A";
const std::string kB = "B";
const std::string kC = "C";
const std::string kD = "D";

TEST(PreparationQueueTest, TheJobAskedForRunsFirstAndTheOthersKeepTheirOrder) {
  sdl::PreparationQueue queue;
  Jobs jobs;
  std::vector<std::future<void>> done;
  for (const std::string* name : {&kA, &kB, &kC, &kD}) done.push_back(jobs.Push(queue, *name));
  queue.Hurry(&kC);
  queue.Hurry(&kC);  // already first
  queue.Begin();
  queue.Begin();  // once
  for (std::future<void>& job : done) job.get();
  EXPECT_EQ(jobs.Ran(), (std::vector<std::string>{"C began", "C", "A began", "A", "B began", "B", "D began", "D"}));
}

TEST(PreparationQueueTest, AJobAskedForWhileAnotherRunsGoesNextWithoutCuttingItShort) {
  sdl::PreparationQueue queue;
  Jobs jobs;
  std::promise<void> open;
  std::future<void> a = jobs.Push(queue, kA, open.get_future().share());
  std::future<void> b = jobs.Push(queue, kB);
  std::future<void> c = jobs.Push(queue, kC);
  queue.Begin();
  while (jobs.Ran().empty()) std::this_thread::yield();  // A has begun: it is off the queue
  queue.Hurry(&kA);                                      // running: nothing to move
  queue.Hurry(&kD);                                      // unknown: nothing
  queue.Hurry(&kC);
  open.set_value();
  a.get();
  b.get();
  c.get();
  EXPECT_EQ(jobs.Ran(), (std::vector<std::string>{"A began", "A", "C began", "C", "B began", "B"}));
}

TEST(PreparationQueueTest, StopDropsTheJobsNotBegunAndWaitsForTheOneRunning) {
  auto queue = std::make_unique<sdl::PreparationQueue>();
  Jobs jobs;
  std::promise<void> open;
  std::future<void> a = jobs.Push(*queue, kA, open.get_future().share());
  std::future<void> b = jobs.Push(*queue, kB);
  queue->Begin();
  while (jobs.Ran().empty()) std::this_thread::yield();
  std::future<void> stopped = std::async(std::launch::async, [&queue] { queue->Stop(); });
  EXPECT_THROW(b.get(), std::future_error) << "B was dropped, and its waiter told so";
  open.set_value();
  stopped.get();
  EXPECT_EQ(a.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "Stop waited for A";
  jobs.Push(*queue, kC);  // taken no more
  queue->Begin();
  queue.reset();
  EXPECT_EQ(jobs.Ran(), (std::vector<std::string>{"A began", "A"}));
}

TEST(PreparationQueueTest, NothingRunsBeforeBegin) {
  Jobs jobs;
  std::future<void> a;
  {
    sdl::PreparationQueue queue;
    a = jobs.Push(queue, kA);
  }
  EXPECT_THROW(a.get(), std::future_error);
  EXPECT_TRUE(jobs.Ran().empty());
}

}  // namespace
}  // namespace pd
