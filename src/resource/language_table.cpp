/*
 * Recognises a record file of readUTF strings as a table of languages and appends one more record
 * to it. FindLanguageTable builds a grid of columns and records from where the file-name strings
 * fall. It then checks that every record is laid out like the others (RecordsAlike), finds the
 * count in front (FindCount), and picks the locale-code and name columns. AddLanguageRecord copies
 * one record's bytes with new strings in place of its own, puts them after the last string and
 * raises the count. It reads the result back with FindRecordStrings before returning it.
 */
#include "resource/language_table.h"

#include <algorithm>

#include "text/modified_utf8.h"

// Two or three lowercase letters, then optionally '-' or '_' and two letters of either case:
// "pt_BR" gives language 2, separator '_' and region "BR", while "EN" and "en_USA" fail.
bool LooksLikeLocaleCode(std::u16string_view text) {
  const auto lower = [](char16_t c) { return c >= u'a' && c <= u'z'; };
  const auto letter = [&](char16_t c) { return lower(c) || (c >= u'A' && c <= u'Z'); };
  const std::size_t language = std::find_if_not(text.begin(), text.end(), lower) - text.begin();
  if (language < 2 || language > 3) return false;
  if (language == text.size()) return true;
  const std::u16string_view region = text.substr(language + 1);
  return (text[language] == u'-' || text[language] == u'_') && region.size() == 2 &&
         std::all_of(region.begin(), region.end(), letter);
}

namespace {
// A string's offset is that of its two length bytes, so it ends two plus its length past that
// offset.
std::size_t StringEnd(const RecordString& string) { return string.offset + 2 + string.length; }

// Reads `width` bytes from `at` as an unsigned number: bytes 01 02 give 0x0102 big-endian and
// 0x0201 little-endian. The caller keeps at + width within the bytes.
uint64_t ReadCount(std::span<const uint8_t> bytes, std::size_t at, std::size_t width, bool bigEndian) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const uint8_t byte = bytes[at + (bigEndian ? i : width - 1 - i)];
    value = value << 8 | byte;
  }
  return value;
}

// Writes the low `width` bytes of `value` in the given order and drops any higher bits, so the
// caller checks first that the value fits.
void WriteCount(std::span<uint8_t> bytes, std::size_t at, std::size_t width, bool bigEndian, uint64_t value) {
  for (std::size_t i = 0; i < width; ++i) {
    bytes[at + (bigEndian ? width - 1 - i : i)] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// The one column whose every string passes `test`, if exactly one does.
std::optional<std::size_t> OnlyColumn(const RecordFile& file, const LanguageTable& table,
                                      const std::function<bool(std::u16string_view)>& test) {
  // A second column that passes makes the answer nothing, so a table with two columns of locale
  // codes has no code column.
  std::optional<std::size_t> found;
  for (std::size_t column = 0; column < table.columns; ++column) {
    bool all = true;
    for (std::size_t record = 0; record < table.records && all; ++record) {
      all = test(file.strings[table.string(record, column)].text);
    }
    if (!all) continue;
    if (found) return std::nullopt;
    found = column;
  }
  return found;
}

// Whether the bytes between strings of the same place in each record are as many: then a record's
// bytes are a copy of another's with other strings.
bool RecordsAlike(const RecordFile& file, const LanguageTable& table) {
  for (std::size_t column = 1; column < table.columns; ++column) {
    const auto gap = [&](std::size_t record) {
      return file.strings[table.string(record, column)].offset - StringEnd(file.strings[table.string(record, column - 1)]);
    };
    for (std::size_t record = 1; record < table.records; ++record) {
      if (gap(record) != gap(0)) return false;
    }
  }
  // Between one record's last string and the next record's first string stand the next record's
  // lead bytes, whose count must equal the table's lead.
  for (std::size_t record = 1; record < table.records; ++record) {
    const std::size_t between =
        file.strings[table.string(record, 0)].offset - StringEnd(file.strings[table.string(record - 1, table.columns - 1)]);
    if (between != table.lead) return false;
  }
  return true;
}

// The count in front of the first record: right before it, or at the file's start.
bool FindCount(std::span<const uint8_t> bytes, const RecordFile& file, LanguageTable& table) {
  // Where record 0's bytes begin, its lead included; the count is looked for in the `header` bytes
  // in front of it.
  const std::size_t header = file.strings.front().offset - table.lead;
  for (const std::size_t width : {1, 2, 4}) {
    // There is no room for a count this wide in front of the records, and a wider one fits even
    // less.
    if (width > header) break;
    // The count is tried right before the records and then at the file's start; when header equals
    // width, both places are 0.
    for (const std::size_t at : {header - width, std::size_t{0}}) {
      for (const bool bigEndian : {true, false}) {
        // A single byte reads the same in either order, so it is tried once.
        if (width == 1 && !bigEndian) continue;
        const uint64_t value = ReadCount(bytes, at, width, bigEndian);
        // A count of records or of all strings. With one column both are equal, and the count is
        // taken as one of records.
        if (value != table.records && value != file.strings.size()) continue;
        table.countOffset = at;
        table.countWidth = width;
        table.countBigEndian = bigEndian;
        table.countsStrings = value != table.records;
        return true;
      }
    }
  }
  // Without a count, a record can only be appended if the last string ends the file; countWidth
  // then stays 0.
  return StringEnd(file.strings.back()) == bytes.size();
}
}  // namespace

std::optional<LanguageTable> FindLanguageTable(std::span<const uint8_t> bytes, const RecordFile& file,
                                               const std::function<bool(std::u16string_view)>& namesFile) {
  // Offset tables, strings edited in place and files of fewer than two strings are refused, since
  // no record can be appended to them.
  if (!file.tables.empty() || file.inPlace || file.strings.size() < 2) return std::nullopt;
  std::vector<std::size_t> names;
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    if (namesFile(file.strings[i].text)) names.push_back(i);
  }
  if (names.empty()) return std::nullopt;
  LanguageTable table;
  // A game of one language lists it all the same, so that another can be added.
  const bool one = names.size() == 1;
  // Example: nine strings with names at 2, 5 and 8 give 3 columns, fileColumn 2 and 3 records. The
  // loop below then checks 2, 5 and 8 against 0*3+2, 1*3+2 and 2*3+2.
  table.columns = one ? file.strings.size() : names[1] - names[0];
  table.fileColumn = names[0];
  table.records = names.size();
  // The first name must fall inside record 0, and the strings must split into whole records.
  if (table.fileColumn >= table.columns || table.columns * table.records != file.strings.size()) return std::nullopt;
  for (std::size_t record = 0; record < table.records; ++record) {
    if (names[record] != table.string(record, table.fileColumn)) return std::nullopt;
  }
  if (table.records > 1) {
    // The bytes between record 0's last string and record 1's first string are taken as record 1's
    // lead. With one record the lead stays 0.
    table.lead = file.strings[table.columns].offset - StringEnd(file.strings[table.columns - 1]);
  }
  // Record 0 must have room for its lead before its first string. FindCount depends on lead and
  // records being set already.
  if (table.lead > file.strings.front().offset || !RecordsAlike(file, table) || !FindCount(bytes, file, table)) {
    return std::nullopt;
  }
  // codeColumn is nothing when no column holds only locale codes, or when more than one does.
  table.codeColumn = OnlyColumn(file, table, LooksLikeLocaleCode);
  // One record is a table only with a locale code and a count in front, of one.
  if (one && (!table.codeColumn || table.countWidth == 0 || table.countsStrings)) return std::nullopt;
  // The first column that is neither the file column nor the code column; nothing when every
  // column is one of those.
  for (std::size_t column = 0; column < table.columns && !table.nameColumn; ++column) {
    if (column != table.fileColumn && column != table.codeColumn) table.nameColumn = column;
  }
  return table;
}

Result<std::vector<uint8_t>> AddLanguageRecord(std::span<const uint8_t> bytes, const RecordFile& file,
                                               const LanguageTable& table, std::size_t like,
                                               std::span<const std::u16string> strings) {
  if (like >= table.records || strings.size() != table.columns) {
    return Error{"No such record of the language table.", {}};
  }
  std::vector<uint8_t> record;
  // Starts at record `like`'s lead, so the copy carries its lead bytes. Each pass then copies the
  // bytes from the previous string's end up to the next string's length bytes.
  std::size_t copied = file.strings[table.string(like, 0)].offset - table.lead;
  for (std::size_t column = 0; column < table.columns; ++column) {
    const RecordString& original = file.strings[table.string(like, column)];
    record.insert(record.end(), bytes.begin() + copied, bytes.begin() + original.offset);
    const std::string encoded = EncodeModifiedUtf8(strings[column]);
    if (encoded.size() > 0xFFFF) return Error{"A string of the new language is too long for its table.", {}};
    // Two length bytes, high byte first, as readUTF reads them.
    record.push_back(static_cast<uint8_t>(encoded.size() >> 8));
    record.push_back(static_cast<uint8_t>(encoded.size()));
    record.insert(record.end(), encoded.begin(), encoded.end());
    // Bytes after `like`'s last string are not copied, since they belong to the next record's lead
    // or to whatever follows the table.
    copied = StringEnd(original);
  }
  // The new record goes right after the file's last string, and any bytes after that string follow
  // it. Its copied lead gives the same gap between records that RecordsAlike requires.
  const std::size_t at = StringEnd(file.strings.back());
  std::vector<uint8_t> added(bytes.begin(), bytes.begin() + at);
  added.insert(added.end(), record.begin(), record.end());
  added.insert(added.end(), bytes.begin() + at, bytes.end());
  if (table.countWidth > 0) {
    // The count stands at or before the first record, so its offset is unchanged in `added`. A
    // count of strings grows by a record's columns.
    const uint64_t count = ReadCount(bytes, table.countOffset, table.countWidth, table.countBigEndian) +
                           (table.countsStrings ? table.columns : 1);
    // Example: a one-byte count of 255 becomes 256, which shifted right by 8 is 1, so the table
    // cannot take another language.
    if (count >> (8 * table.countWidth) != 0) return Error{"The language table cannot count another language.", {}};
    WriteCount(added, table.countOffset, table.countWidth, table.countBigEndian, count);
  }

  // The new bytes must read as the old strings in their order followed by the new ones, or they
  // are refused.
  const RecordFile back = FindRecordStrings(added);
  bool same = back.strings.size() == file.strings.size() + table.columns;
  for (std::size_t i = 0; same && i < back.strings.size(); ++i) {
    const std::u16string_view expected =
        i < file.strings.size() ? std::u16string_view(file.strings[i].text) : strings[i - file.strings.size()];
    same = back.strings[i].text == expected;
  }
  if (!same) return Error{"The language table with the new language would not read as it did.", {}};
  return added;
}
