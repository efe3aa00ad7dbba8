/*
 * Counts the bytes and allocations the process holds through a replaced global operator new and
 * delete. An AllocationMeter takes a snapshot of that count when it is made, and while it lives,
 * new throws std::bad_alloc for the allocation that would pass its budget or for the one at its
 * failing index.
 */
#include "allocation_meter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
// Plain globals: the tests run on one thread.
bool metering = false;
std::size_t held = 0;  // bytes held now, counted while metering and before
std::size_t start = 0;
std::size_t highest = 0;
std::size_t budget = 0;
std::size_t counted = 0;
std::size_t failing = 0;
}  // namespace

AllocationMeter::AllocationMeter(std::size_t limit, std::size_t failingAllocation) {
  start = held;
  highest = held;
  budget = limit;
  counted = 0;
  failing = failingAllocation;
  metering = true;
}

AllocationMeter::~AllocationMeter() { metering = false; }

std::size_t AllocationMeter::peak() const { return highest - start; }

std::size_t AllocationMeter::allocations() const { return counted; }

void* operator new(std::size_t size) {
  if (metering) {
    const std::size_t taken = held > start ? held - start : 0;
    // An allocation refused for the budget is not counted, because || stops before counted++.
    if (taken + size > budget || counted++ == failing) throw std::bad_alloc();
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  // malloc_usable_size lets delete, which gets no size, subtract exactly what new added.
  held += malloc_usable_size(block);
  if (held > highest) highest = held;
  return block;
}

void operator delete(void* block) noexcept {
  if (!block) return;
  held -= malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
