#include "resource/record_file.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "resource/string_scan.h"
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

  // Where the string whose length stands at `at` ends, or 0 when no string stands there that ends
  // by `limit`.
  std::size_t stringEnd(std::size_t at, std::size_t limit) const {
    if (limit < at + 2) return 0;
    const std::size_t end = at + 2 + ReadNumber(bytes, at, 2, true);
    return end <= limit && isText(at + 2, end) ? end : 0;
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

// The strings found apart in bytes [from, to).
std::vector<RecordString> FindStrings(std::span<const uint8_t> bytes, std::size_t from, std::size_t to,
                                      const TextScan& scan) {
  std::vector<RecordString> strings;
  for (const StringPlace& place : ScanStrings(from, to, [&](std::size_t at) { return scan.stringEnd(at, to); })) {
    RecordString string{place.begin, place.end - place.begin - 2, {}};
    DecodeModifiedUtf8(bytes.subspan(place.begin + 2, string.length), string.text);
    strings.push_back(std::move(string));
  }
  return strings;
}

// Bytes [begin, end) of the file: the whole of it, or a section a table locates.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::size_t EntryWidth(const OffsetTable& table) { return table.offsetWidth * (table.withLengths ? 2 : 1); }
std::size_t TableEnd(const OffsetTable& table) { return table.at + table.countWidth + table.count * EntryWidth(table); }
std::size_t OffsetBase(const OffsetTable& table) { return table.fromTableEnd ? TableEnd(table) : table.at; }

// The places the table points at, counted from the file's start: each offset, and after it, where
// the table gives lengths, the end of its section. `bytes` holds the whole table.
std::vector<uint64_t> ReadPlaces(std::span<const uint8_t> bytes, const OffsetTable& table) {
  std::vector<uint64_t> places;
  for (std::size_t i = 0; i < table.count; ++i) {
    const std::size_t entry = table.at + table.countWidth + i * EntryWidth(table);
    const uint64_t offset = OffsetBase(table) + ReadNumber(bytes, entry, table.offsetWidth, table.bigEndian);
    places.push_back(offset);
    if (table.withLengths) {
      places.push_back(offset + ReadNumber(bytes, entry + table.offsetWidth, table.offsetWidth, table.bigEndian));
    }
  }
  return places;
}

// The numbers to write for `places` in `table`: offsets from its base, and lengths.
std::vector<uint64_t> FieldsOf(const OffsetTable& table, std::span<const uint64_t> places) {
  std::vector<uint64_t> fields;
  for (std::size_t i = 0; i < places.size(); ++i) {
    fields.push_back(table.withLengths && i % 2 == 1 ? places[i] - places[i - 1] : places[i] - OffsetBase(table));
  }
  return fields;
}

// The sections the places mark out in `span`, or nothing when they do not lie as a table's must:
// the first where the table ends; without lengths, strictly ascending and none past the end; with
// lengths, each section ending where the next begins and the last at the end.
std::optional<std::vector<Span>> SectionsOf(const OffsetTable& table, std::span<const uint64_t> places, Span span) {
  if (places.front() != TableEnd(table)) return std::nullopt;
  std::vector<Span> sections;
  if (table.withLengths) {
    for (std::size_t i = 0; i < places.size(); i += 2) {
      const uint64_t next = i + 2 < places.size() ? places[i + 2] : span.end;
      if (places[i + 1] != next) return std::nullopt;
      sections.push_back({places[i], places[i + 1]});
    }
    return sections;
  }
  if (places.back() > span.end || std::adjacent_find(places.begin(), places.end(), std::greater_equal<>()) != places.end()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    sections.push_back({places[i], i + 1 < places.size() ? places[i + 1] : span.end});
  }
  return sections;
}

// Whether no string begins before one of the places and ends after it.
bool StringsKeepToSections(std::span<const RecordString> strings, std::span<const uint64_t> places) {
  std::vector<uint64_t> sorted(places.begin(), places.end());
  std::sort(sorted.begin(), sorted.end());
  return std::all_of(strings.begin(), strings.end(), [&](const RecordString& string) {
    const auto next = std::upper_bound(sorted.begin(), sorted.end(), string.offset);
    return next == sorted.end() || *next >= EndOf(string);
  });
}

struct RecordShapes {
  bool eachHoldsAString = true;
  bool alike = true;  // the first string of each stands as far from the record's start
};

// Ascending numbers that merely fit the file are found in binary data all too often; records that
// each hold a string, the first at the same place in each, are not. An empty last section (a last
// offset at the end) marks that end rather than a record.
RecordShapes ShapesOf(std::span<const RecordString> strings, std::span<const Span> sections) {
  RecordShapes shapes;
  std::optional<uint64_t> into;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Span section = sections[i];
    if (i + 1 == sections.size() && section.begin == section.end) break;
    const auto first = std::lower_bound(strings.begin(), strings.end(), section.begin,
                                        [](const RecordString& string, uint64_t at) { return string.offset < at; });
    if (first == strings.end() || first->offset >= section.end) return {false, false};
    shapes.alike = shapes.alike && (!into || *into == first->offset - section.begin);
    into = first->offset - section.begin;
  }
  return shapes;
}

// How much a table that fits proves, least first.
enum class Evidence : uint8_t {
  // Too little to tell a table from numbers that happen to fit: it shows the file may hold
  // offsets, not where they are.
  Weak,
  Sections,  // sections of numbers alone stand among those of strings
  Records,   // each record holds a string, or each section ends where the next begins
};

struct TableFit {
  OffsetTable table;
  std::vector<Span> sections;
  std::vector<RecordString> strings;  // those after the table, up to the end of the span it is in
  Evidence evidence = Evidence::Weak;
};

// How much the table proves, or nothing where it proves nothing at all.
std::optional<Evidence> EvidenceOf(const OffsetTable& table, const RecordShapes& shapes) {
  const bool fewerBytes = table.countWidth == 0 || table.offsetWidth == 1;
  // A chain of sections, each ending where the next begins, is evidence in every entry.
  if (table.withLengths) return fewerBytes && table.count < 3 ? Evidence::Weak : Evidence::Records;
  // Without a count, or with offsets of a byte, a table is a byte or two of evidence fewer: it
  // needs three records, alike, to be told from chance.
  if (shapes.eachHoldsAString) return fewerBytes && (table.count < 3 || !shapes.alike) ? Evidence::Weak : Evidence::Records;
  // Sections of numbers alone among them leave the count and the offsets' high bytes as evidence:
  // without either, such numbers are found in binary data all too often.
  if (fewerBytes) return std::nullopt;
  return Evidence::Sections;
}

// Whether one of the strings begins before `place` and ends after it.
bool AnyStringAcross(std::span<const RecordString> strings, std::size_t place) {
  const auto after = std::lower_bound(strings.begin(), strings.end(), place,
                                      [](const RecordString& string, std::size_t at) { return EndOf(string) <= at; });
  return after != strings.end() && after->offset < place;
}

// `around`: the strings found from the span's start, none of which may run from a table's bytes
// into what follows it.
std::optional<TableFit> FitTable(std::span<const uint8_t> bytes, const TextScan& scan, Span span,
                                 std::span<const RecordString> around, OffsetTable table) {
  const std::size_t size = span.end - span.begin;
  // Past 255 bytes a single-byte offset cannot reach most of the span; such numbers prove nothing.
  if (table.offsetWidth == 1 && size > 0xFF) return std::nullopt;
  const std::size_t head = table.countWidth == 0 ? table.offsetWidth : table.countWidth;
  if (size < head) return std::nullopt;
  uint64_t count = ReadNumber(bytes, span.begin, head, table.bigEndian);
  if (table.countWidth == 0) {
    if (count % EntryWidth(table) != 0) return std::nullopt;
    count /= EntryWidth(table);
  }
  if (count < 2 || count > (size - table.countWidth) / EntryWidth(table)) return std::nullopt;
  table.count = count;
  table.at = span.begin;
  const std::vector<uint64_t> places = ReadPlaces(bytes, table);
  std::optional<std::vector<Span>> sections = SectionsOf(table, places, span);
  if (!sections || AnyStringAcross(around, TableEnd(table))) return std::nullopt;
  std::vector<RecordString> strings = FindStrings(bytes, TableEnd(table), span.end, scan);
  if (strings.empty() || !StringsKeepToSections(strings, places)) return std::nullopt;
  const std::optional<Evidence> evidence = EvidenceOf(table, ShapesOf(strings, *sections));
  if (!evidence) return std::nullopt;
  return TableFit{table, std::move(*sections), std::move(strings), *evidence};
}

std::vector<TableFit> FitTables(std::span<const uint8_t> bytes, const TextScan& scan, Span span,
                                std::span<const RecordString> around) {
  std::vector<TableFit> fits;
  for (const std::size_t countWidth : {2, 4, 1, 0}) {
    for (const std::size_t offsetWidth : {4, 2, 1}) {
      for (const bool bigEndian : {true, false}) {
        // Single bytes read alike in either order: one reading, not two that make it ambiguous.
        if (!bigEndian && countWidth <= 1 && offsetWidth == 1) continue;
        for (const bool fromTableEnd : {false, true}) {
          // Without a count only the first offset's value, from the start, tells where the table ends.
          if (countWidth == 0 && fromTableEnd) continue;
          for (const bool withLengths : {false, true}) {
            if (auto fit = FitTable(bytes, scan, span, around, {countWidth, offsetWidth, bigEndian, fromTableEnd, 0, withLengths, 0})) {
              fits.push_back(std::move(*fit));
            }
          }
        }
      }
    }
  }
  return fits;
}

// The fit that proves the most, when it proves more than any other and more than chance; any
// other reads the same bytes otherwise, and is the likelier wrong.
const TableFit* BestFit(std::span<const TableFit> fits) {
  const auto best = std::max_element(fits.begin(), fits.end(),
                                     [](const TableFit& a, const TableFit& b) { return a.evidence < b.evidence; });
  if (best == fits.end() || best->evidence == Evidence::Weak) return nullptr;
  const auto equal = std::count_if(fits.begin(), fits.end(), [&](const TableFit& fit) { return fit.evidence == best->evidence; });
  return equal == 1 ? &*best : nullptr;
}

// The tables of a file whose own table is `outer`: it, then the best at the start of any section
// where any reads; nothing when none of those is the best.
std::optional<std::vector<OffsetTable>> TablesWithin(std::span<const uint8_t> bytes, const TextScan& scan,
                                                     const TableFit& outer) {
  std::vector<OffsetTable> tables{outer.table};
  for (const Span section : outer.sections) {
    const std::vector<TableFit> fits = FitTables(bytes, scan, section, outer.strings);
    if (fits.empty()) continue;
    const TableFit* best = BestFit(fits);
    if (!best) return std::nullopt;
    tables.push_back(best->table);
  }
  return tables;
}

// The strings outside every table, or nothing when one crosses a place a table points at.
std::optional<std::vector<RecordString>> StringsBetweenTables(std::span<const uint8_t> bytes, const TextScan& scan,
                                                              std::span<const OffsetTable> tables) {
  std::vector<RecordString> strings;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::size_t to = i + 1 < tables.size() ? tables[i + 1].at : bytes.size();
    std::vector<RecordString> found = FindStrings(bytes, TableEnd(tables[i]), to, scan);
    strings.insert(strings.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  for (const OffsetTable& table : tables) {
    if (!StringsKeepToSections(strings, ReadPlaces(bytes, table))) return std::nullopt;
  }
  return strings;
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

// What the rewrite must give: the strings at their new places, and each table where it moved to
// with the new places it points at.
struct Plan {
  std::vector<RecordString> strings;
  std::vector<OffsetTable> tables;
  std::vector<std::vector<uint64_t>> places;
};

// Where each place of the old bytes goes: moved by the change in length of every string before it.
class Moves {
public:
  Moves(std::span<const RecordString> strings, std::span<const std::string> texts) : strings(strings), shifts{0} {
    for (std::size_t i = 0; i < strings.size(); ++i) {
      shifts.push_back(shifts.back() + static_cast<int64_t>(texts[i].size()) - static_cast<int64_t>(strings[i].length));
    }
  }

  uint64_t operator()(uint64_t place) const {
    const auto before = std::lower_bound(strings.begin(), strings.end(), place,
                                         [](const RecordString& string, uint64_t at) { return string.offset < at; });
    return static_cast<uint64_t>(static_cast<int64_t>(place) + shifts[static_cast<std::size_t>(before - strings.begin())]);
  }

private:
  std::span<const RecordString> strings;
  std::vector<int64_t> shifts;  // shifts[i]: how far everything after the first i strings moves
};

// Why the table's new numbers do not fit its fields, or empty.
std::string OverflowOf(const OffsetTable& table, std::span<const uint64_t> fields, bool inner) {
  const uint64_t largest = (uint64_t{1} << (8 * table.offsetWidth)) - 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] <= largest) continue;
    const bool length = table.withLengths && i % 2 == 1;
    const std::size_t entry = (table.withLengths ? i / 2 : i) + 1;
    return std::string(length ? "the length of section " : "the offset of record ") + std::to_string(entry) +
           (inner ? " in the table at byte " + std::to_string(table.at) : std::string()) + " would become " +
           std::to_string(fields[i]) + ", more than its " + std::to_string(table.offsetWidth) + " bytes hold";
  }
  return {};
}

Result<Plan> PlanRewrite(std::span<const uint8_t> bytes, const RecordFile& file, std::span<const std::string> texts,
                         std::span<const std::optional<std::u16string>> translations) {
  Plan plan;
  const Moves moved(file.strings, texts);
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    const RecordString& old = file.strings[i];
    std::u16string text = translations[i] ? *translations[i] : old.text;
    if (translations[i]) text.append(texts[i].size() - ModifiedUtf8Size(text), u' ');
    plan.strings.push_back({moved(old.offset), texts[i].size(), std::move(text)});
  }
  for (const OffsetTable& old : file.tables) {
    OffsetTable table = old;
    table.at = moved(old.at);
    std::vector<uint64_t> places = ReadPlaces(bytes, old);
    for (uint64_t& place : places) place = moved(place);
    if (std::string why = OverflowOf(table, FieldsOf(table, places), old.at != 0); !why.empty()) return Refusal(why);
    plan.tables.push_back(table);
    plan.places.push_back(std::move(places));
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
  for (std::size_t t = 0; t < plan.tables.size(); ++t) {
    const OffsetTable& table = plan.tables[t];
    const std::vector<uint64_t> fields = FieldsOf(table, plan.places[t]);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      WriteNumber(out, table.at + table.countWidth + i * table.offsetWidth, table.offsetWidth, table.bigEndian, fields[i]);
    }
  }
  return out;
}

// The bytes with those of every table's entries zeroed: all a rewrite may change but the strings.
std::vector<uint8_t> WithoutTableEntries(std::span<const uint8_t> bytes, std::span<const OffsetTable> tables) {
  std::vector<uint8_t> masked(bytes.begin(), bytes.end());
  for (const OffsetTable& table : tables) {
    std::fill(masked.begin() + static_cast<std::ptrdiff_t>(table.at + table.countWidth),
              masked.begin() + static_cast<std::ptrdiff_t>(TableEnd(table)), uint8_t{0});
  }
  return masked;
}

// Why the bytes between the strings (the tables' entries aside) differ from the old ones, or empty.
std::string ChangedBetween(std::span<const uint8_t> before, std::span<const RecordString> oldStrings,
                           std::span<const uint8_t> after, std::span<const RecordString> newStrings) {
  std::size_t oldBegin = 0;
  std::size_t newBegin = 0;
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
  if (again.tables != plan.tables) return "its tables of offsets are no longer found as they were";
  if (again.strings.size() != plan.strings.size()) {
    return std::to_string(again.strings.size()) + " strings are found in place of " + std::to_string(plan.strings.size());
  }
  for (std::size_t i = 0; i < plan.strings.size(); ++i) {
    if (again.strings[i] != plan.strings[i]) return NameOf(i, file.strings[i]) + " is not found as written";
  }
  for (std::size_t t = 0; t < plan.tables.size(); ++t) {
    if (ReadPlaces(out, plan.tables[t]) != plan.places[t]) return "the tables' offsets are not those planned";
  }
  return ChangedBetween(WithoutTableEntries(bytes, file.tables), file.strings, WithoutTableEntries(out, plan.tables),
                        plan.strings);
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
  std::vector<RecordString> apart = FindStrings(bytes, 0, bytes.size(), scan);
  std::vector<TableFit> fits = FitTables(bytes, scan, {0, bytes.size()}, apart);
  std::vector<std::vector<RecordString>> chains = FindChains(bytes, scan);
  RecordFile file;
  const std::size_t readings = fits.size() + chains.size();
  if (const TableFit* best = BestFit(fits); best && chains.empty()) {
    std::optional<std::vector<OffsetTable>> tables = TablesWithin(bytes, scan, *best);
    std::optional<std::vector<RecordString>> strings;
    if (tables) strings = tables->size() == 1 ? best->strings : StringsBetweenTables(bytes, scan, *tables);
    if (strings) {
      file.strings = std::move(*strings);
      file.tables = std::move(*tables);
      return file;
    }
  }
  if (readings == 1 && chains.size() == 1) {
    file.strings = std::move(chains.front());
    file.chained = true;
    return file;
  }
  file.strings = std::move(apart);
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
  if (found.strings != file.strings || found.tables != file.tables || found.inPlace != file.inPlace) {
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
