#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "resource/record_file.h"

// A game that offers its texts in several languages often lists them in a record file of its own:
// a count, then per language a few strings (its name, its locale code, the file of its texts), each
// record laid out alike. Adding a language is adding a record.

// Whether `text` reads as a locale code: "en", "deu", "pt_BR", "en-US".
bool LooksLikeLocaleCode(std::u16string_view text);

struct LanguageTable {
  std::size_t columns = 0;     // strings per record
  std::size_t records = 0;
  std::size_t fileColumn = 0;  // the string that names the file of the language's texts
  std::optional<std::size_t> codeColumn;
  std::optional<std::size_t> nameColumn;  // what the player picks from: "English"
  // Bytes before each record's first string that belong to it (an id, a flag), the same for each.
  std::size_t lead = 0;
  // The count in front of the records, of records (or of strings): where it is, of how many bytes
  // (0: there is none, and the records run to the file's end), and its byte order.
  std::size_t countOffset = 0;
  std::size_t countWidth = 0;
  bool countBigEndian = true;
  bool countsStrings = false;

  // String `column` of record `record`, an index into RecordFile::strings.
  std::size_t string(std::size_t record, std::size_t column) const { return record * columns + column; }
};

// The records of a language table among `file`'s strings: records of the same number of strings,
// each with one string that `namesFile` takes for the name of an entry, in the same column; a lone
// record only with a locale code and a count of one in front.
// Nothing where the file is no such table, or its layout would not let a record be added (an offset
// table, strings edited in place, no count found in front of records that do not run to the end).
std::optional<LanguageTable> FindLanguageTable(std::span<const uint8_t> bytes, const RecordFile& file,
                                               const std::function<bool(std::u16string_view)>& namesFile);

// The table with one more record after the last: a copy of record `like`'s bytes with its strings
// replaced by `strings`, one per column, and the count grown. Read back before it is returned.
Result<std::vector<uint8_t>> AddLanguageRecord(std::span<const uint8_t> bytes, const RecordFile& file,
                                               const LanguageTable& table, std::size_t like,
                                               std::span<const std::u16string> strings);
