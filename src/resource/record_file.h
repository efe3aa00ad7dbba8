#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

// Binary resources a game reads with DataInputStream.readUTF: strings of a big-endian u2 length and
// that many bytes of modified UTF-8, among numbers the game reads around them.

// A table of offsets at the front of a record file: a count, then that many ascending offsets of
// records, which a rewrite moves by the change in length of the strings before each.
struct OffsetTable {
  std::size_t countWidth = 2;   // bytes of the count: 2 or 4
  std::size_t offsetWidth = 4;  // bytes of each offset: 2 or 4
  bool bigEndian = true;
  bool fromTableEnd = false;  // offsets counted from the end of the table, else from the file's start
  std::size_t count = 0;
};

struct RecordString {
  std::size_t offset = 0;  // of the u2 length
  std::size_t length = 0;  // bytes after the length
  std::u16string text;
};

struct RecordFile {
  std::vector<RecordString> strings;
  // How the file can be rewritten: a table at its front, or none when it is read front to back.
  std::optional<OffsetTable> table;
  // Empty when the strings can be rewritten; else why they are listed read-only ("offsets of this
  // file not recognised").
  std::string readOnlyReason;
};

// The strings of a record file (printable modified UTF-8 of at least one character) and how the
// file can be rewritten. Never fails: bytes it does not understand give no strings or a reason.
RecordFile FindRecordStrings(std::span<const uint8_t> bytes);

// The file with each string's translation (nothing: as it is), offsets moved to match. The result
// is read back before it is returned: the same strings at the moved places and every other byte
// as it was, else it fails and nothing is written. Fails too on a read-only file or a translation
// longer than 65,535 bytes.
Result<std::vector<uint8_t>> RewriteRecordFile(std::span<const uint8_t> bytes, const RecordFile& file,
                                               std::span<const std::optional<std::u16string>> translations);
