#pragma once

#include <cstddef>
#include <vector>

// The scan that finds length-prefixed strings among data of no known layout, whatever the form of
// the length: `stringEnd(at)` gives where the string whose length stands at `at` ends, or 0 when
// none stands there (nor one that would end past `to`).

struct StringPlace {
  std::size_t begin = 0;  // where the length stands
  std::size_t end = 0;    // past the string's last byte
};

// Bytes [from, to) scanned front to back, going on after each string found. A string that begins
// inside one found and reaches past it is the likelier: the byte before a long string's length,
// zero or small, reads as the length of a short string of its first bytes. Positions passed over
// are never looked at again, so the scan stays linear.
template <typename StringEnd>
std::vector<StringPlace> ScanStrings(std::size_t from, std::size_t to, const StringEnd& stringEnd) {
  std::vector<StringPlace> places;
  std::size_t at = from;
  while (at < to) {
    const std::size_t end = stringEnd(at);
    if (end == 0) {
      ++at;
      continue;
    }
    std::size_t later = at + 1;
    while (later < end && stringEnd(later) <= end) ++later;
    if (later < end) {
      at = later;
      continue;
    }
    places.push_back({at, end});
    at = end;
  }
  return places;
}
