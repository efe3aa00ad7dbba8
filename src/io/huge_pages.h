#pragma once

#include <cstddef>

// Asks the kernel to back the whole 2 MiB pieces of a large buffer with huge pages, before the
// buffer is first touched: where a first touch of a page is dear, a jar's megabytes then cost a
// few faults instead of thousands. A hint only; where the kernel declines, nothing changes.
void PreferHugePages(void* start, std::size_t size);
