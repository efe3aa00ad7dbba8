#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// Binary resources a game reads with DataInputStream.readUTF: strings of a big-endian u2 length and
// that many bytes of modified UTF-8, among numbers the game reads around them.

// A table of offsets at the front of a record file, or at the start of one of the sections such a
// table locates: a count, then that many ascending offsets of records or sections, each perhaps
// followed by its section's length, which a rewrite moves by the change in length of the strings
// before each.
struct OffsetTable {
  // Bytes of the count: 1, 2 or 4; 0 when there is none and the first offset, counted from where
  // the table stands, is the table's size.
  std::size_t countWidth = 2;
  std::size_t offsetWidth = 4;  // bytes of each offset and length: 1, 2 or 4
  bool bigEndian = true;        // of the count, the offsets and the lengths alike
  // Offsets counted from the end of the table, else from where the table stands: the file's start,
  // or the start of the section that holds it.
  bool fromTableEnd = false;
  std::size_t count = 0;
  bool withLengths = false;  // each offset followed by the length of its section
  std::size_t at = 0;        // where the table stands: 0, or the start of a section of the file's table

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
  // How the file can be rewritten: a table at its front, then any at the start of its sections;
  // none when it is read front to back.
  std::vector<OffsetTable> tables;
  // Whether nothing in the file may move: each translation must then fit in its string's own
  // bytes (see RecordByteBudget), and `inPlaceReason` tells why ("offsets of this file not
  // recognised").
  bool inPlace = false;
  std::string inPlaceReason;
  // Whether the strings follow one another to the file's end: then a string of one or two bytes
  // with a letter is listed, and a translation may be as short.
  bool chained = false;
};

// Bytes of modified UTF-8 that writeUTF gives `text`, the u2 length left out.
std::size_t ModifiedUtf8Size(std::u16string_view text);

// The most bytes the translation of string `string` may take, or 0 when it may take any length a
// string holds (65,535 bytes).
std::size_t RecordByteBudget(const RecordFile& file, std::size_t string);

// The strings of a record file and how the file can be rewritten. Never fails: bytes it does not
// understand give no strings, or strings to be edited in place.
//
// A string is a u2 length and that many bytes that are modified UTF-8 as writeUTF writes it (no
// zero byte, no overlong form), of printable characters (no control character but tab, LF and CR,
// no U+FFFE or U+FFFF, surrogates only in pairs), at least three bytes long and holding a letter
// (A-Z, a-z or any character from U+00C0 up). Shorter texts are numbers as often as not: a short 1
// before a digit, or an int from 0x20000 to 0x2FFFF, whose last two bytes may well be letters. So
// strings of one or two bytes ("OK", "é") are not listed, nor strings of digits and signs alone.
// The bytes are scanned front to back, going on after each string found.
//
// The layouts that let strings move, each of which must be the only one that reads:
// - A table: a count of 1, 2 or 4 bytes, or none; offsets of 1, 2 or 4 bytes (1 only in a file
//   under 256 bytes), either byte order, from the file's start or the table's end (a table without
//   a count is always from the start), each perhaps followed by its section's length of as many
//   bytes. It reads when there are two records or more, the offsets are strictly ascending, the
//   first where the table ends and none past the file's end (with lengths: each section ends where
//   the next begins, the last at the file's end), some record holds a string, and no string
//   crosses from one record into the next. Without lengths, the records must each hold the start
//   of a string (a last offset at the file's end may mark that end), unless the count is there and
//   the offsets have two bytes or more: then sections of numbers alone may stand among them.
//   Without a count, or with single-byte offsets or lengths, numbers that happen to fit are too
//   common: such a table needs three records or more (without lengths, each holding a string
//   first at the same distance from its start), else it only shows the file may hold offsets, and
//   the file is edited in place. No string may run from the table's bytes into what follows it.
//   Where several forms read the same bytes, the one that proves the most is taken: records that
//   each hold a string, or sections with lengths, before sections of numbers alone, and either
//   before a table that only shows the file may hold offsets; two that prove as much are too many.
// - Tables inside sections: each section of a table may start with a table of the same forms,
//   counted from the section's start or that table's end, locating records within the section.
//   Where the best reading there is not the only one of its kind, or only shows that the section
//   may hold offsets, the whole file is edited in place.
// - A chain: after a count of up to two bytes, strings of any length follow one another up to the
//   file's end, at least one of them long enough to be listed. Nothing but strings is there to
//   point anywhere; the short ones are moved along but not listed. The count must not read as the
//   file's length, nor, unless it is the number of strings, as where a string after the first
//   begins (as two single bytes, 2 and such a place, neither).
// When both a table and a chain read, or two chains, a rewrite would move different bytes, and the
// file is edited in place. So it is when none reads and some 16- or 32-bit number, of either byte order, among the
// bytes outside the strings equals a place a rewrite moves (where a string after the first begins,
// where any string ends, or the file's end): it may be an offset a move would leave pointing at the
// wrong place. Otherwise the file is taken as read front to back.
RecordFile FindRecordStrings(std::span<const uint8_t> bytes);

// The file with each string's translation (nothing: as it is), offsets moved to match. `file` is
// what FindRecordStrings gave for `bytes`, `translations` one per string; the lengths of sections
// follow their strings as the offsets do. In a file edited in place
// a translation is padded with spaces to its string's length and nothing moves; a longer one is
// refused. The result is read back before it is returned: the same strings at the moved places with
// the new texts, the same tables with their offsets and lengths moved, and every other byte as it was; else it
// fails and nothing is returned. It fails too on a translation that would not be found again as a
// string (see above) or is longer than 65,535 bytes, and an offset that would outgrow its field.
// A file read front to back whose new string places happen to equal a number still comes back: its
// numbers pointed nowhere a rewrite moves before, and they have not changed.
Result<std::vector<uint8_t>> RewriteRecordFile(std::span<const uint8_t> bytes, const RecordFile& file,
                                               std::span<const std::optional<std::u16string>> translations);
