#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The lines of a text resource, as byte ranges, so that a rewrite can keep every other byte.

struct TextLine {
  std::size_t offset = 0;     // of its first byte
  std::size_t length = 0;     // without its line end
  std::size_t endLength = 0;  // 2 for CR LF, 1 for LF or CR, 0 for a last line without one
};

// Lines end at CR LF, LF or CR; bytes after the last line end make a last line.
std::vector<TextLine> SplitLines(std::string_view bytes);

// The length of `text` without its trailing spaces and tabs.
std::size_t LengthWithoutTrailingBlanks(std::string_view text);
// Where the first byte that is not a space or tab stands, from `start`; the size when none.
std::size_t SkipBlanks(std::string_view text, std::size_t start);
