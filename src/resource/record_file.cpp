#include "resource/record_file.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "text/modified_utf8.h"
#include "text/utf8.h"

namespace {

constexpr char kNotRecognised[] = "offsets of this file not recognised";
constexpr std::size_t kLongestString = 0xFFFF;

uint64_t ReadNumber(std::span<const uint8_t> bytes, std::size_t at, std::size_t width, bool bigEndian) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + (bigEndian ? i : width - 1 - i)];
  return value;
}

void WriteNumber(std::span<uint8_t> bytes, std::size_t at, std::size_t width, bool bigEndian, uint64_t value) {
  for (std::size_t i = 0; i < width; ++i) {
    bytes[at + (bigEndian ? width - 1 - i : i)] = static_cast<uint8_t>(value >> (8 * i));
  }
}

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

bool IsPrintable(char16_t unit) {
  if (unit < 0x20) return unit == u'\t' || unit == u'\n' || unit == u'\r';
  return !(unit >= 0x7F && unit < 0xA0) && unit != 0xFFFE && unit != 0xFFFF;
}

struct Unit {
  char16_t value = 0;
  std::size_t size = 0;  // 0: no unit starts here
};

// The unit at `at` in the shortest form writeUTF gives it; C0 80 (U+0000) is left out, as it is no
// printable character anyway.
Unit UnitAt(std::span<const uint8_t> bytes, std::size_t at) {
  const uint8_t lead = bytes[at];
  const std::size_t left = bytes.size() - at;
  if (lead != 0 && lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead < 0xE0 && left >= 2 && IsContinuation(bytes[at + 1])) {
    return {static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F)), 2};
  }
  if (lead >= 0xE0 && lead < 0xF0 && left >= 3 && IsContinuation(bytes[at + 1]) && IsContinuation(bytes[at + 2])) {
    const auto value =
        static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) | (bytes[at + 2] & 0x3F));
    if (value >= 0x800) return {value, 3};
  }
  return {};
}

// Bytes of the printable character at `at` (a unit, or a surrogate pair), or 0.
std::size_t CharacterAt(std::span<const uint8_t> bytes, std::size_t at) {
  const Unit unit = UnitAt(bytes, at);
  if (unit.size == 0 || !IsPrintable(unit.value) || IsLowSurrogate(unit.value)) return 0;
  if (!IsHighSurrogate(unit.value)) return unit.size;
  if (at + unit.size == bytes.size()) return 0;
  const Unit low = UnitAt(bytes, at + unit.size);
  return low.size != 0 && IsLowSurrogate(low.value) ? unit.size + low.size : 0;
}

// Lead bytes of letters: A-Z, a-z, and the leads of every unit from U+00C0 up, which no
// continuation byte can be.
bool IsLetterByte(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0xC3;
}

// Where printable text runs, worked out once, so that a candidate string of any length is tested
// at once: a file of long runs that fail late must not cost the square of its size.
class TextScan {
public:
  explicit TextScan(std::span<const uint8_t> bytes) : bytes(bytes), validUntil(bytes.size() + 1), letters(bytes.size() + 1) {
    validUntil[bytes.size()] = bytes.size();
    for (std::size_t at = bytes.size(); at-- > 0;) {
      const std::size_t size = CharacterAt(bytes, at);
      validUntil[at] = size == 0 ? at : validUntil[at + size];
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) letters[at + 1] = letters[at] + (IsLetterByte(bytes[at]) ? 1 : 0);
  }

  // Where the string whose length stands at `at` ends, or 0 when no string stands there.
  std::size_t stringEnd(std::size_t at) const {
    if (bytes.size() - at < 2) return 0;
    const std::size_t end = at + 2 + ReadNumber(bytes, at, 2, true);
    return end <= bytes.size() && isText(at + 2, end) ? end : 0;
  }

  // Whether bytes [begin, end) are printable characters, none of them cut off; true when empty.
  bool isCharacters(std::size_t begin, std::size_t end) const {
    return validUntil[begin] >= end && (validUntil[begin] == end || startsCharacter(end));
  }

  // Whether bytes [begin, end) are the text of a string.
  bool isText(std::size_t begin, std::size_t end) const {
    return end - begin >= 3 && isWord(begin, end);
  }

  // The same of any length, where the layout around it is proven: "No", "OK".
  bool isWord(std::size_t begin, std::size_t end) const {
    return isCharacters(begin, end) && letters[end] > letters[begin];
  }

private:
  // Inside a run that decodes, every byte that is neither a continuation nor the second half of a
  // surrogate pair starts a character.
  bool startsCharacter(std::size_t at) const {
    if (at == bytes.size()) return true;
    const bool lowHalf = bytes[at] == 0xED && at + 1 < bytes.size() && (bytes[at + 1] & 0xF0) == 0xB0;
    return !IsContinuation(bytes[at]) && !lowHalf;
  }

  std::span<const uint8_t> bytes;
  std::vector<std::size_t> validUntil;  // from each byte, where the first byte that is no character stands
  std::vector<std::size_t> letters;     // letter bytes before each byte
};

std::size_t EndOf(const RecordString& string) { return string.offset + 2 + string.length; }

std::vector<RecordString> FindStrings(std::span<const uint8_t> bytes, std::size_t from, const TextScan& scan) {
  std::vector<RecordString> strings;
  std::size_t at = from;
  while (at < bytes.size()) {
    const std::size_t end = scan.stringEnd(at);
    if (end == 0) {
      ++at;
      continue;
    }
    // A string that begins inside this one and reaches past it is the likelier: the byte before a
    // long string's length, zero or small, reads as the length of a short string of its first bytes.
    // The positions passed over are never looked at again, so the scan stays linear.
    std::size_t later = at + 1;
    while (later < end && scan.stringEnd(later) <= end) ++later;
    if (later < end) {
      at = later;
      continue;
    }
    RecordString string{at, end - at - 2, {}};
    DecodeModifiedUtf8(bytes.subspan(at + 2, string.length), string.text);
    strings.push_back(std::move(string));
    at = end;
  }
  return strings;
}

std::size_t TableEnd(const OffsetTable& table) { return table.countWidth + table.count * table.offsetWidth; }
std::size_t OffsetBase(const OffsetTable& table) { return table.fromTableEnd ? TableEnd(table) : 0; }

// The table's offsets counted from the file's start; `bytes` holds the whole table.
std::vector<uint64_t> ReadOffsets(std::span<const uint8_t> bytes, const OffsetTable& table) {
  std::vector<uint64_t> offsets(table.count);
  for (std::size_t i = 0; i < table.count; ++i) {
    offsets[i] =
        OffsetBase(table) + ReadNumber(bytes, table.countWidth + i * table.offsetWidth, table.offsetWidth, table.bigEndian);
  }
  return offsets;
}

struct TableFit {
  OffsetTable table;
  std::vector<RecordString> strings;
  // Too little to tell a table from numbers that happen to fit: it shows the file may hold
  // offsets, not where they are.
  bool weak = false;
};

// Whether no string begins in one record and ends in another.
bool StringsKeepToRecords(std::span<const RecordString> strings, std::span<const uint64_t> offsets) {
  return std::all_of(strings.begin(), strings.end(), [&](const RecordString& string) {
    const auto next = std::upper_bound(offsets.begin(), offsets.end(), string.offset);
    return next == offsets.end() || *next >= EndOf(string);
  });
}

struct RecordShapes {
  bool eachHoldsAString = true;
  bool alike = true;  // the first string of each stands as far from the record's start
};

// Ascending numbers that merely fit the file are found in binary data all too often; records that
// each hold a string, the first at the same place in each, are not. A last offset at the file's
// end marks that end rather than a record.
RecordShapes ShapesOf(std::span<const RecordString> strings, std::span<const uint64_t> offsets, std::size_t fileSize) {
  RecordShapes shapes;
  std::optional<uint64_t> into;
  for (std::size_t i = 0; i < offsets.size() && offsets[i] != fileSize; ++i) {
    const uint64_t end = i + 1 < offsets.size() ? offsets[i + 1] : fileSize;
    const auto first = std::lower_bound(strings.begin(), strings.end(), offsets[i],
                                        [](const RecordString& string, uint64_t at) { return string.offset < at; });
    if (first == strings.end() || first->offset >= end) return {false, false};
    shapes.alike = shapes.alike && (!into || *into == first->offset - offsets[i]);
    into = first->offset - offsets[i];
  }
  return shapes;
}

std::optional<TableFit> FitTable(std::span<const uint8_t> bytes, const TextScan& scan, OffsetTable table) {
  // Past 255 bytes a single-byte offset cannot reach most of the file; such numbers prove nothing.
  if (table.offsetWidth == 1 && bytes.size() > 0xFF) return std::nullopt;
  const std::size_t head = table.countWidth == 0 ? table.offsetWidth : table.countWidth;
  if (bytes.size() < head) return std::nullopt;
  uint64_t count = ReadNumber(bytes, 0, head, table.bigEndian);
  if (table.countWidth == 0) {
    if (count % table.offsetWidth != 0) return std::nullopt;
    count /= table.offsetWidth;
  }
  if (count < 2 || count > (bytes.size() - table.countWidth) / table.offsetWidth) return std::nullopt;
  table.count = count;
  const std::vector<uint64_t> offsets = ReadOffsets(bytes, table);
  if (offsets.front() != TableEnd(table) || offsets.back() > bytes.size() ||
      std::adjacent_find(offsets.begin(), offsets.end(), std::greater_equal<>()) != offsets.end()) {
    return std::nullopt;
  }
  std::vector<RecordString> strings = FindStrings(bytes, TableEnd(table), scan);
  const RecordShapes shapes = ShapesOf(strings, offsets, bytes.size());
  if (strings.empty() || !StringsKeepToRecords(strings, offsets) || !shapes.eachHoldsAString) return std::nullopt;
  // Without a count, or with offsets of a byte, a table is a byte or two of evidence fewer: it
  // needs three records, alike, to be told from chance.
  const bool weak = (table.countWidth == 0 || table.offsetWidth == 1) && (count < 3 || !shapes.alike);
  return TableFit{table, std::move(strings), weak};
}

std::vector<TableFit> FitTables(std::span<const uint8_t> bytes, const TextScan& scan) {
  std::vector<TableFit> fits;
  for (const std::size_t countWidth : {2, 4, 1, 0}) {
    for (const std::size_t offsetWidth : {4, 2, 1}) {
      for (const bool bigEndian : {true, false}) {
        // Single bytes read alike in either order: one reading, not two that make it ambiguous.
        if (!bigEndian && countWidth <= 1 && offsetWidth == 1) continue;
        for (const bool fromTableEnd : {false, true}) {
          // Without a count only the first offset's value, from the start, tells where the table ends.
          if (countWidth == 0 && fromTableEnd) continue;
          if (auto fit = FitTable(bytes, scan, {countWidth, offsetWidth, bigEndian, fromTableEnd, 0})) {
            fits.push_back(std::move(*fit));
          }
        }
      }
    }
  }
  return fits;
}

struct Chain {
  std::vector<RecordString> strings;  // those with a letter, which are listed
  std::vector<std::size_t> links;     // where every string's length stands
};

// The strings that follow one another from `from` to the file's end, or nothing when the bytes do
// not chain so or no string in the chain is long enough to be found alone. The chain proves each
// is a string, so a short one with a letter is listed as well.
std::optional<Chain> ChainFrom(std::span<const uint8_t> bytes, std::size_t from, const TextScan& scan) {
  Chain chain;
  bool anyLong = false;
  std::size_t at = from;
  while (at < bytes.size()) {
    if (bytes.size() - at < 2) return std::nullopt;
    const std::size_t end = at + 2 + ReadNumber(bytes, at, 2, true);
    if (end > bytes.size() || !scan.isCharacters(at + 2, end)) return std::nullopt;
    chain.links.push_back(at);
    anyLong = anyLong || scan.isText(at + 2, end);
    if (scan.isWord(at + 2, end)) {
      RecordString string{at, end - at - 2, {}};
      DecodeModifiedUtf8(bytes.subspan(at + 2, string.length), string.text);
      chain.strings.push_back(std::move(string));
    }
    at = end;
  }
  if (!anyLong) return std::nullopt;
  return chain;
}

// Whether the count before a chain may be something a rewrite would have to change: the file's
// length, or an offset of a string the rewrite moves (the first string never moves). Equal to the
// number of strings it is a count, whatever else it equals.
bool CountMayPoint(std::span<const uint8_t> bytes, const Chain& chain, std::size_t countWidth) {
  const auto isMovedLink = [&](uint64_t at) {
    return at != countWidth && std::binary_search(chain.links.begin(), chain.links.end(), at);
  };
  for (const bool bigEndian : {true, false}) {
    const uint64_t count = ReadNumber(bytes, 0, countWidth, bigEndian);
    if (count == bytes.size() || count == bytes.size() - countWidth) return true;
    if (count != chain.links.size() && isMovedLink(count)) return true;
  }
  // Two bytes may be the two single-byte offsets of two records.
  return countWidth == 2 && bytes[0] == 2 && isMovedLink(bytes[1]);
}

// Each different chain after a count of up to two bytes that cannot point anywhere a rewrite moves.
std::vector<std::vector<RecordString>> FindChains(std::span<const uint8_t> bytes, const TextScan& scan) {
  std::vector<std::vector<RecordString>> chains;
  for (const std::size_t countWidth : {0, 1, 2}) {
    if (bytes.size() < countWidth) break;
    std::optional<Chain> chain = ChainFrom(bytes, countWidth, scan);
    if (!chain || (countWidth > 0 && CountMayPoint(bytes, *chain, countWidth))) continue;
    if (std::find(chains.begin(), chains.end(), chain->strings) == chains.end()) chains.push_back(std::move(chain->strings));
  }
  return chains;
}

// Whether a number among the bytes outside the strings could point at a place a rewrite moves.
bool MayHoldOffsets(std::span<const uint8_t> bytes, std::span<const RecordString> strings) {
  if (strings.empty()) return false;
  std::vector<uint64_t> moved{bytes.size()};
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (i > 0) moved.push_back(strings[i].offset);
    moved.push_back(EndOf(strings[i]));
  }
  std::sort(moved.begin(), moved.end());
  const auto pointsAtMoved = [&](std::size_t begin, std::size_t end) {
    for (std::size_t at = begin; at < end; ++at) {
      for (const std::size_t width : {2, 4}) {
        if (width > end - at) continue;
        for (const bool bigEndian : {true, false}) {
          if (std::binary_search(moved.begin(), moved.end(), ReadNumber(bytes, at, width, bigEndian))) return true;
        }
      }
    }
    return false;
  };
  std::size_t gapBegin = 0;
  for (const RecordString& string : strings) {
    if (pointsAtMoved(gapBegin, string.offset)) return true;
    gapBegin = EndOf(string);
  }
  return pointsAtMoved(gapBegin, bytes.size());
}

Error Refusal(const std::string& why) { return Error{"The strings of this record file cannot be rewritten: " + why + ".", {}}; }

// The string's number and its first words, enough for the user to find it.
std::string NameOf(std::size_t index, const RecordString& string) {
  constexpr std::size_t kShown = 40;
  std::u16string_view text = string.text;
  std::string more;
  if (text.size() > kShown) {
    text = text.substr(0, IsHighSurrogate(text[kShown - 1]) ? kShown - 1 : kShown);
    more = "\u2026";
  }
  return "string " + std::to_string(index + 1) + " (\"" + Utf16ToUtf8(text) + more + "\")";
}

// The bytes of each string after the rewrite: its translation, or its own bytes.
Result<std::vector<std::string>> NewTexts(std::span<const uint8_t> bytes, const RecordFile& file,
                                          std::span<const std::optional<std::u16string>> translations) {
  std::vector<std::string> texts;
  texts.reserve(file.strings.size());
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    const RecordString& string = file.strings[i];
    if (!translations[i]) {
      const auto text = bytes.subspan(string.offset + 2, string.length);
      texts.emplace_back(text.begin(), text.end());
      continue;
    }
    std::string text = EncodeModifiedUtf8(*translations[i]);
    if (file.inPlace) {
      if (text.size() > string.length) {
        return Refusal("the translation of " + NameOf(i, string) + " takes " + std::to_string(text.size()) +
                       " bytes, and only " + std::to_string(string.length) + " fit in place");
      }
      // The game reads the spaces too, but the length and everything after it stay where they were.
      text.append(string.length - text.size(), ' ');
    }
    if (text.size() > kLongestString) {
      return Refusal("the translation of " + NameOf(i, string) + " takes " + std::to_string(text.size()) +
                     " bytes, and a string holds 65,535 at most");
    }
    const auto textBytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const TextScan scan(textBytes);
    if (file.chained ? !scan.isWord(0, text.size()) : !scan.isText(0, text.size())) {
      return Refusal("the translation of " + NameOf(i, string) +
                     " would not be found again as a string: it needs " +
                     std::string(file.chained ? "" : "three bytes or more, ") + "a letter and no control characters");
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// What the rewrite must give: the strings at their new places, and the table's new offsets.
struct Plan {
  std::vector<RecordString> strings;
  std::vector<uint64_t> offsets;
};

Result<Plan> PlanRewrite(std::span<const uint8_t> bytes, const RecordFile& file, std::span<const std::string> texts,
                         std::span<const std::optional<std::u16string>> translations) {
  Plan plan;
  // shifts[i]: how far everything after the first i strings moves
  std::vector<int64_t> shifts{0};
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    const RecordString& old = file.strings[i];
    std::u16string text = translations[i] ? *translations[i] : old.text;
    if (translations[i]) text.append(texts[i].size() - ModifiedUtf8Size(text), u' ');
    plan.strings.push_back(
        {static_cast<std::size_t>(static_cast<int64_t>(old.offset) + shifts.back()), texts[i].size(), std::move(text)});
    shifts.push_back(shifts.back() + static_cast<int64_t>(texts[i].size()) - static_cast<int64_t>(old.length));
  }
  if (!file.table) return plan;
  const OffsetTable& table = *file.table;
  const uint64_t largest = (uint64_t{1} << (8 * table.offsetWidth)) - 1;
  for (const uint64_t offset : ReadOffsets(bytes, table)) {
    const auto before = std::lower_bound(file.strings.begin(), file.strings.end(), offset,
                                         [](const RecordString& string, uint64_t at) { return string.offset < at; });
    const uint64_t moved = offset + shifts[static_cast<std::size_t>(before - file.strings.begin())];
    if (moved - OffsetBase(table) > largest) {
      return Refusal("the offset of record " + std::to_string(plan.offsets.size() + 1) + " would become " +
                     std::to_string(moved - OffsetBase(table)) + ", more than its " +
                     std::to_string(table.offsetWidth) + " bytes hold");
    }
    plan.offsets.push_back(moved);
  }
  return plan;
}

std::vector<uint8_t> Write(std::span<const uint8_t> bytes, const RecordFile& file, std::span<const std::string> texts,
                           const Plan& plan) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size() + (plan.strings.empty() ? 0 : EndOf(plan.strings.back())));
  std::size_t copied = 0;
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied),
               bytes.begin() + static_cast<std::ptrdiff_t>(file.strings[i].offset));
    out.push_back(static_cast<uint8_t>(texts[i].size() >> 8));
    out.push_back(static_cast<uint8_t>(texts[i].size()));
    out.insert(out.end(), texts[i].begin(), texts[i].end());
    copied = EndOf(file.strings[i]);
  }
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end());
  if (file.table) {
    const OffsetTable& table = *file.table;
    for (std::size_t i = 0; i < table.count; ++i) {
      WriteNumber(out, table.countWidth + i * table.offsetWidth, table.offsetWidth, table.bigEndian,
                  plan.offsets[i] - OffsetBase(table));
    }
  }
  return out;
}

// Why the bytes between the strings (the table's offsets aside) differ from the old ones, or empty.
std::string ChangedBetween(std::span<const uint8_t> before, std::span<const RecordString> oldStrings,
                           std::span<const uint8_t> after, std::span<const RecordString> newStrings, std::size_t from) {
  std::size_t oldBegin = from;
  std::size_t newBegin = from;
  for (std::size_t i = 0; i <= oldStrings.size(); ++i) {
    const std::size_t oldEnd = i < oldStrings.size() ? oldStrings[i].offset : before.size();
    const std::size_t newEnd = i < newStrings.size() ? newStrings[i].offset : after.size();
    if (oldEnd - oldBegin != newEnd - newBegin ||
        !std::equal(before.begin() + static_cast<std::ptrdiff_t>(oldBegin), before.begin() + static_cast<std::ptrdiff_t>(oldEnd),
                    after.begin() + static_cast<std::ptrdiff_t>(newBegin))) {
      return "the bytes before offset " + std::to_string(newEnd) + " changed";
    }
    if (i < oldStrings.size()) {
      oldBegin = EndOf(oldStrings[i]);
      newBegin = EndOf(newStrings[i]);
    }
  }
  return {};
}

// Why the new bytes do not read back as planned, or empty.
std::string ReadBack(std::span<const uint8_t> bytes, const RecordFile& file, std::span<const uint8_t> out, const Plan& plan) {
  const RecordFile again = FindRecordStrings(out);
  if (again.table != file.table) return "its table of offsets is no longer found as it was";
  if (again.strings.size() != plan.strings.size()) {
    return std::to_string(again.strings.size()) + " strings are found in place of " + std::to_string(plan.strings.size());
  }
  for (std::size_t i = 0; i < plan.strings.size(); ++i) {
    if (again.strings[i] != plan.strings[i]) return NameOf(i, file.strings[i]) + " is not found as written";
  }
  if (file.table && ReadOffsets(out, *file.table) != plan.offsets) return "the table's offsets are not those planned";
  return ChangedBetween(bytes, file.strings, out, plan.strings, file.table ? TableEnd(*file.table) : 0);
}

}  // namespace

std::size_t ModifiedUtf8Size(std::u16string_view text) {
  std::size_t size = 0;
  for (const char16_t unit : text) size += unit != 0 && unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  return size;
}

std::size_t RecordByteBudget(const RecordFile& file, std::size_t string) {
  return file.inPlace && string < file.strings.size() ? file.strings[string].length : 0;
}

RecordFile FindRecordStrings(std::span<const uint8_t> bytes) {
  const TextScan scan(bytes);
  std::vector<TableFit> fits = FitTables(bytes, scan);
  std::vector<std::vector<RecordString>> chains = FindChains(bytes, scan);
  RecordFile file;
  const std::size_t readings = fits.size() + chains.size();
  if (readings == 1 && fits.size() == 1 && !fits.front().weak) {
    file.strings = std::move(fits.front().strings);
    file.table = fits.front().table;
    return file;
  }
  if (readings == 1 && chains.size() == 1) {
    file.strings = std::move(chains.front());
    file.chained = true;
    return file;
  }
  file.strings = FindStrings(bytes, 0, scan);
  if (readings > 0 || MayHoldOffsets(bytes, file.strings)) {
    file.inPlace = true;
    file.inPlaceReason = kNotRecognised;
  }
  return file;
}

Result<std::vector<uint8_t>> RewriteRecordFile(std::span<const uint8_t> bytes, const RecordFile& file,
                                               std::span<const std::optional<std::u16string>> translations) {
  if (translations.size() != file.strings.size()) {
    return Refusal(std::to_string(translations.size()) + " translations were given for " +
                   std::to_string(file.strings.size()) + " strings");
  }
  const RecordFile found = FindRecordStrings(bytes);
  if (found.strings != file.strings || found.table != file.table || found.inPlace != file.inPlace) {
    return Refusal("the strings given are not those of the file");
  }
  Result<std::vector<std::string>> texts = NewTexts(bytes, file, translations);
  if (!texts) return texts.error();
  Result<Plan> plan = PlanRewrite(bytes, file, *texts, translations);
  if (!plan) return plan.error();
  std::vector<uint8_t> out = Write(bytes, file, *texts, *plan);
  if (std::string why = ReadBack(bytes, file, out, *plan); !why.empty()) {
    return Refusal("the rewritten file did not read back as written: " + why);
  }
  return out;
}
