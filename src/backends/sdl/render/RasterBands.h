#pragma once
// A few threads that fill the window's mesh together, each in a band of rows of its own: a
// pixel belongs to one band only, and each band takes the triangles in their order, so the
// picture is the same as one thread's.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pd::sdl {

class RasterBands {
 public:
  /// `bands` bands in all, the caller's thread filling the first; 1 needs no threads.
  explicit RasterBands(int bands);
  ~RasterBands();
  RasterBands(const RasterBands&) = delete;
  RasterBands& operator=(const RasterBands&) = delete;

  int Count() const { return static_cast<int>(helpers_.size()) + 1; }
  /// Runs job(band) for every band 0..Count()−1 at once and returns when all are done.
  void Run(const std::function<void(int band)>& job);

 private:
  void Help(int band);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;  // guarded by mutex_
  std::uint64_t round_ = 0;                        // guarded by mutex_
  int pending_ = 0;                                // guarded by mutex_
  bool stopping_ = false;                          // guarded by mutex_
  std::vector<std::thread> helpers_;
};

}  // namespace pd::sdl
