/*
 * Hints huge pages for a buffer's whole 2 MiB pieces.
 */
#include "io/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

void PreferHugePages(void* start, std::size_t size) {
  constexpr uintptr_t huge = uintptr_t{2} << 20;
  // Start 0x1FF000 with size 4 MiB gives 0x200000 to 0x400000: one whole piece.
  const auto from = (reinterpret_cast<uintptr_t>(start) + huge - 1) & ~(huge - 1);
  const auto to = (reinterpret_cast<uintptr_t>(start) + size) & ~(huge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
