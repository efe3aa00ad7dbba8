#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resource/record_file.h"
#include "text/modified_utf8.h"

// Data files of sections located by a table at their start, built from the input: the form of the
// table, and sections of numbers or of strings among numbers. Wherever the table is found as built,
// a rewrite with translations the input picks must succeed or say why it cannot, and the game's way
// of reading, through the table, must find the translated texts and every section of numbers as it
// was. The input's own bytes are read as a file too.

namespace {

// The input, taken a byte at a time; zeros once it runs out.
struct FuzzInput {
  std::span<const uint8_t> bytes;
  std::size_t at = 0;

  uint8_t next() { return at < bytes.size() ? bytes[at++] : 0; }
};

void PutNumber(std::vector<uint8_t>& out, uint64_t value, std::size_t width, bool bigEndian) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian ? width - 1 - i : i))));
}

uint64_t GetNumber(std::span<const uint8_t> bytes, std::size_t at, std::size_t width, bool bigEndian) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + (bigEndian ? i : width - 1 - i)];
  return value;
}

void PutUtf(std::vector<uint8_t>& out, const std::u16string& text) {
  const std::string encoded = EncodeModifiedUtf8(text);
  PutNumber(out, encoded.size(), 2, true);
  out.insert(out.end(), encoded.begin(), encoded.end());
}

const std::u16string kWords[] = {u"MAIN MENU", u"PRESS 5 TO SKIP", u"Новая игра", u"Help", u"Sound on", u"Ωmega"};
const std::u16string kTranslations[] = {u"ГЛАВНОЕ МЕНЮ", u"Go!", u"НАЖМИТЕ 5, ЧТОБЫ ПРОПУСТИТЬ", u"Hilfe", u"Zvuk"};

struct Section {
  std::vector<uint8_t> numbers;     // a section of numbers alone, or the numbers before the strings
  std::vector<std::u16string> texts;  // after a short count
};

std::vector<uint8_t> SectionBytes(const Section& section) {
  std::vector<uint8_t> out = section.numbers;
  if (section.texts.empty()) return out;
  PutNumber(out, section.texts.size(), 2, true);
  for (const std::u16string& text : section.texts) PutUtf(out, text);
  return out;
}

std::size_t EntryWidth(const OffsetTable& table) { return table.offsetWidth * (table.withLengths ? 2 : 1); }

std::vector<uint8_t> BuildFile(const OffsetTable& table, const std::vector<Section>& sections) {
  const std::size_t tableSize = table.countWidth + sections.size() * EntryWidth(table);
  std::vector<uint8_t> out;
  PutNumber(out, sections.size(), table.countWidth, table.bigEndian);
  std::vector<uint8_t> body;
  for (const Section& section : sections) {
    const std::vector<uint8_t> bytes = SectionBytes(section);
    PutNumber(out, (table.fromTableEnd ? 0 : tableSize) + body.size(), table.offsetWidth, table.bigEndian);
    if (table.withLengths) PutNumber(out, bytes.size(), table.offsetWidth, table.bigEndian);
    body.insert(body.end(), bytes.begin(), bytes.end());
  }
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The sections as the game reads them: through the table, each from its offset up to its length,
// the next offset or the file's end.
std::optional<std::vector<Section>> ReadAsTheGame(std::span<const uint8_t> bytes, const OffsetTable& table,
                                                  const std::vector<Section>& built) {
  const std::size_t count = built.size();
  const std::size_t base = table.fromTableEnd ? table.countWidth + count * EntryWidth(table) : 0;
  std::vector<Section> read;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = table.countWidth + i * EntryWidth(table);
    const std::size_t begin = base + GetNumber(bytes, entry, table.offsetWidth, table.bigEndian);
    std::size_t end = bytes.size();
    if (table.withLengths) {
      end = begin + GetNumber(bytes, entry + table.offsetWidth, table.offsetWidth, table.bigEndian);
    } else if (i + 1 < count) {
      end = base + GetNumber(bytes, entry + table.offsetWidth, table.offsetWidth, table.bigEndian);
    }
    if (begin > end || end > bytes.size()) return std::nullopt;
    const std::span<const uint8_t> section = bytes.subspan(begin, end - begin);
    Section each{{section.begin(), section.begin() + static_cast<std::ptrdiff_t>(std::min(section.size(), built[i].numbers.size()))}, {}};
    std::size_t at = each.numbers.size();
    if (!built[i].texts.empty()) {
      if (section.size() < at + 2) return std::nullopt;
      const std::size_t texts = GetNumber(section, at, 2, true);
      at += 2;
      for (std::size_t t = 0; t < texts; ++t) {
        if (section.size() < at + 2) return std::nullopt;
        const std::size_t length = GetNumber(section, at, 2, true);
        if (section.size() < at + 2 + length) return std::nullopt;
        std::optional<std::u16string> text = DecodeModifiedUtf8(section.subspan(at + 2, length));
        if (!text) return std::nullopt;
        each.texts.push_back(std::move(*text));
        at += 2 + length;
      }
    }
    if (at != section.size()) return std::nullopt;
    read.push_back(std::move(each));
  }
  return read;
}

OffsetTable FormOf(FuzzInput& in) {
  constexpr std::size_t kCounts[] = {0, 1, 2, 4};
  constexpr std::size_t kOffsets[] = {1, 2, 4};
  const uint8_t form = in.next();
  OffsetTable table{kCounts[form % 4], kOffsets[form / 4 % 3], (form & 0x10) == 0, (form & 0x20) != 0, 0, (form & 0x40) != 0, 0};
  if (table.countWidth == 0) table.fromTableEnd = false;
  return table;
}

std::vector<Section> SectionsOf(FuzzInput& in) {
  std::vector<Section> sections(2 + in.next() % 4);
  for (Section& section : sections) {
    const uint8_t shape = in.next();
    section.numbers.resize(shape % 24);
    // Control bytes, which no string holds, so that the strings found are those built.
    for (uint8_t& number : section.numbers) number = in.next() % 9;
    if (shape & 0x80) {
      for (std::size_t t = 0; t < 1 + (shape >> 5) % 3; ++t) section.texts.push_back(kWords[in.next() % std::size(kWords)]);
    }
  }
  return sections;
}

// A rewrite of the input read as a file: it must never crash, and one that succeeds must find the
// translated strings again.
void RewriteAsIs(std::span<const uint8_t> bytes, FuzzInput& in) {
  const RecordFile file = FindRecordStrings(bytes);
  std::vector<std::optional<std::u16string>> translations(file.strings.size());
  for (std::optional<std::u16string>& translation : translations) {
    if (const uint8_t pick = in.next(); pick % 3 == 0) translation = kTranslations[pick % std::size(kTranslations)];
  }
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, translations);
  if (!rewritten) return;
  if (FindRecordStrings(*rewritten).strings.size() != file.strings.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in{{data, size}, 0};
  RewriteAsIs(in.bytes, in);
  in.at = 0;
  OffsetTable table = FormOf(in);
  const std::vector<Section> sections = SectionsOf(in);
  const std::vector<uint8_t> bytes = BuildFile(table, sections);
  if (table.offsetWidth == 1 && bytes.size() > 0xFF) return 0;
  table.count = sections.size();
  const RecordFile file = FindRecordStrings(bytes);
  if (file.tables.empty() || file.tables.front() != table) return 0;

  std::vector<std::optional<std::u16string>> translations(file.strings.size());
  std::vector<Section> expected = sections;
  std::size_t string = 0;
  for (Section& section : expected) {
    for (std::u16string& text : section.texts) {
      if (const uint8_t pick = in.next(); pick % 2 == 0) {
        translations[string] = kTranslations[pick / 2 % std::size(kTranslations)];
        text = *translations[string];
      }
      ++string;
    }
  }
  // Every string built is found, and no other: the table proves where each section begins.
  if (string != file.strings.size()) __builtin_trap();
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, translations);
  if (!rewritten) {
    // Refused only where an offset outgrows its field, or where the new bytes happen to read
    // otherwise too (a second table, a chain) and the check of the result says so.
    const std::string& why = rewritten.error().message;
    if (why.find("bytes hold") == std::string::npos && why.find("did not read back") == std::string::npos) __builtin_trap();
    return 0;
  }
  const std::optional<std::vector<Section>> read = ReadAsTheGame(*rewritten, table, sections);
  if (!read || read->size() != expected.size()) __builtin_trap();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if ((*read)[i].numbers != expected[i].numbers || (*read)[i].texts != expected[i].texts) __builtin_trap();
  }
  return 0;
}
