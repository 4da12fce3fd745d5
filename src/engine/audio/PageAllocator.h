#pragma once
// An allocator for the song writer's working buffers (a bar of a part, the last stretch of a
// song): they come straight from the system's pages and go back to it the moment they are
// freed, so a song's scratch never stays resident afterwards in the heap of the thread that
// wrote it (the allocator keeps the top of a thread's heap).
#include <sys/mman.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace pd::engine::synth {

template <typename T>
struct PageAllocator {
  using value_type = T;
  /// Smaller buffers come from the ordinary heap.
  static constexpr std::size_t kPagedBytes = std::size_t{1} << 20;

  PageAllocator() = default;
  template <typename U>
  PageAllocator(const PageAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are

  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kPagedBytes) return std::allocator<T>().allocate(count);
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(pages);
  }
  void deallocate(T* buffer, std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kPagedBytes) {
      std::allocator<T>().deallocate(buffer, count);
    } else {
      munmap(buffer, bytes);
    }
  }
  template <typename U>
  bool operator==(const PageAllocator<U>&) const noexcept {
    return true;
  }
};

/// A vector in such buffers.
template <typename T>
using PagedVector = std::vector<T, PageAllocator<T>>;

}  // namespace pd::engine::synth
