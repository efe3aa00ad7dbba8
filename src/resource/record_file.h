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
  bool bigEndian = true;        // of the count and the offsets alike
  bool fromTableEnd = false;  // offsets counted from the end of the table, else from the file's start
  std::size_t count = 0;

  bool operator==(const OffsetTable&) const = default;
};

struct RecordString {
  std::size_t offset = 0;  // of the u2 length
  std::size_t length = 0;  // bytes after the length
  std::u16string text;

  bool operator==(const RecordString&) const = default;
};

struct RecordFile {
  std::vector<RecordString> strings;
  // How the file can be rewritten: a table at its front, or none when it is read front to back.
  std::optional<OffsetTable> table;
  // Empty when the strings can be rewritten; else why they are listed read-only ("offsets of this
  // file not recognised").
  std::string readOnlyReason;
};

// The strings of a record file and how the file can be rewritten. Never fails: bytes it does not
// understand give no strings or a reason.
//
// A string is a u2 length and that many bytes that are modified UTF-8 as writeUTF writes it (no
// zero byte, no overlong form), of printable characters (no control character but tab, LF and CR,
// no U+FFFE or U+FFFF, surrogates only in pairs), at least three bytes long and holding a letter
// (A-Z, a-z or any character from U+00C0 up). Shorter texts are numbers as often as not: a short 1
// before a digit, or an int from 0x20000 to 0x2FFFF, whose last two bytes may well be letters. So
// strings of one or two bytes ("OK", "é") are not listed, nor strings of digits and signs alone.
// The bytes are scanned front to back, going on after each string found.
//
// A table is recognised when, of every combination of count width, offset width, byte order and
// base, exactly one reads: a count of two or more; offsets that fit the file, strictly ascending,
// the first where the table ends and none past the file's end; at least one string after the table;
// and no string crossing from one record into the next. When more than one combination reads so,
// the file is read-only: a rewrite would move different bytes.
//
// Without a table the file is taken as read front to back unless some 16- or 32-bit number, of
// either byte order, among the bytes outside the strings equals a place a rewrite moves (where a
// string after the first begins, where any string ends, or the file's end): such a number may be an
// offset the rewrite would leave pointing at the wrong place, so the file is read-only.
RecordFile FindRecordStrings(std::span<const uint8_t> bytes);

// The file with each string's translation (nothing: as it is), offsets moved to match. `file` is
// what FindRecordStrings gave for `bytes`, `translations` one per string. The result is read back
// before it is returned: the same strings at the moved places with the new texts, the same table
// with its offsets moved, and every other byte as it was; else it fails and nothing is returned. It
// fails too on a read-only file, a translation that would not be found again as a string (see
// above) or is longer than 65,535 bytes, and an offset that would outgrow its field.
// A file read front to back whose new string places happen to equal a number still comes back: its
// numbers pointed nowhere a rewrite moves before, and they have not changed.
Result<std::vector<uint8_t>> RewriteRecordFile(std::span<const uint8_t> bytes, const RecordFile& file,
                                               std::span<const std::optional<std::u16string>> translations);
