/*
 * Keeps helper threads asleep between jobs and wakes them for each Run, the caller filling band 0
 * itself, while mutex_ guards the round, the job pointer and the count of helpers still busy.
 */
#include "backends/sdl/render/RasterBands.h"

namespace pd::sdl {

RasterBands::RasterBands(int bands) {
  for (int band = 1; band < bands; ++band) helpers_.emplace_back([this, band] { Help(band); });
}

RasterBands::~RasterBands() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void RasterBands::Run(const std::function<void(int band)>& job) {
  if (helpers_.empty()) {
    job(0);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    job_ = &job;
    pending_ = static_cast<int>(helpers_.size());
    ++round_;
  }
  wake_.notify_all();
  job(0);
  std::unique_lock lock(mutex_);
  // The helpers hold a pointer to the caller's job, so it must stay alive until the last of them
  // has finished.
  done_.wait(lock, [this] { return pending_ == 0; });
  job_ = nullptr;
}

void RasterBands::Help(int band) {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      // The round number, not the wake-up, signals new work, so a spurious wake runs nothing
      // twice.
      wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
      job = job_;
    }
    (*job)(band);
    bool last = false;
    {
      const std::lock_guard lock(mutex_);
      last = --pending_ == 0;
    }
    if (last) done_.notify_one();
  }
}

}  // namespace pd::sdl
