#include "cli/heap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr std::size_t Reserve = std::size_t{64} << 20;
constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
}  // namespace

// Large buffers stay on the heap and are recycled rather than handed back to the system and
// faulted in again. The heap is grown once, ahead of need, and marked for huge pages: a class of
// 40,000 literals then costs a few faults instead of thousands, which on some machines is most of
// a command's time. Under an allocator that does not use the program break nothing is marked.
void PrepareBatchHeap() {
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_TOP_PAD, static_cast<int>(Reserve));
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Volatile, or the compiler may drop an allocation that is freed at once.
  void* volatile block = std::malloc(Reserve);
  std::free(block);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t start = (before + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t end = after & ~(HugePage - 1);
  if (after > before && end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
