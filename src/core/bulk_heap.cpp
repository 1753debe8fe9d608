#include "core/bulk_heap.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#endif

namespace turnavi {

void PrepareHeapForBulkBuild(size_t bytes) {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  constexpr size_t kHugePage = size_t{2} << 20;
  // The allocator's largest threshold for mapping big blocks apart (32 MiB on 64-bit
  // systems): below it they come from the prepared heap.
  constexpr int kMapThreshold = 32 << 20;
  if (bytes < kHugePage) return;
  bytes += kHugePage;  // room to align the stretch to huge pages
  mallopt(M_MMAP_THRESHOLD, kMapThreshold);
  // What is freed during the build stays in the heap for what is allocated next.
  mallopt(M_TRIM_THRESHOLD, bytes < size_t{1} << 29 ? static_cast<int>(bytes * 2) : INT_MAX);
  if (bytes >= static_cast<size_t>(kMapThreshold)) bytes = static_cast<size_t>(kMapThreshold) - 4096;
  // One block that grows the heap at once; freed at once, it goes back to the top of
  // the heap, where the next allocations are carved from.
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  // Only a hint: the kernel may refuse it, and the build works either way.
  if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  std::free(block);
#else
  (void)bytes;
#endif
}

}  // namespace turnavi
