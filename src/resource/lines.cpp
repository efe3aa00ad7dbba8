/*
 * Cuts text bytes into line ranges that keep each line end's length, and finds where blanks end or
 * begin within a line.
 */
#include "resource/lines.h"

#include <algorithm>

std::vector<TextLine> SplitLines(std::string_view bytes) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    std::size_t endLength = stop == bytes.size() ? 0 : 1;
    // A CR right before an LF makes one two-byte end: "a\r\nb" gives {0,1,2} and {3,1,0}. Empty
    // bytes give no line, and a final line end adds no empty line after it.
    if (endLength == 1 && bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') endLength = 2;
    lines.push_back({start, stop - start, endLength});
    start = stop + endLength;
  }
  return lines;
}

std::size_t LengthWithoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(" \t");
  return last == std::string_view::npos ? 0 : last + 1;
}

std::size_t SkipBlanks(std::string_view text, std::size_t start) {
  return std::min(text.find_first_not_of(" \t", start), text.size());
}
