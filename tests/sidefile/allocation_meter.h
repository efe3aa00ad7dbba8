#pragma once

#include <cstddef>
#include <limits>

// Watches what the program takes through operator new while it lives: how many allocations and
// the most it held at once beyond what it held at the start. It can make an allocation throw
// std::bad_alloc, as when memory runs out: the one that would go past a budget, or the n-th
// (counted from 0). The test binary replaces the global operator new for this. One at a time.
class AllocationMeter {
public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  explicit AllocationMeter(std::size_t budget = kNone, std::size_t failing = kNone);
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  std::size_t peak() const;
  std::size_t allocations() const;
};
