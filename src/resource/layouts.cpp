/*
 * Implements each resource layout as a set of plain functions: detect, read, write, missing
 * characters, holder and byte size. These are gathered into kResourceLayouts, which
 * ResourceLayouts and LayoutOf hand out. Detection and reading rest on the scanners of the other
 * resource files, and a reader adds byte budgets when its texts must be rewritten in place. Each
 * writer finds the strings again in the bytes it is given, so translations line up with the texts
 * only when those are the bytes that were read.
 */
#include "resource/layouts.h"

#include <algorithm>

#include "resource/byte_strings.h"
#include "resource/char_map_text.h"
#include "resource/charset.h"
#include "resource/nul_strings.h"
#include "resource/record_file.h"

namespace {
// Views the same bytes as characters, for the text functions that take a string_view.
std::string_view AsChars(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// For readUTF records: modified UTF-8 holds any UTF-16 text, so no character is missing and no
// holder is named.
std::u16string NothingMissing(std::u16string_view, const LayoutContext&, const std::string&) { return {}; }
std::string NoHolder(const std::string&) { return {}; }

// --- strings of character-map codes

bool DetectCharacterMap(std::span<const uint8_t> bytes, const LayoutContext& context) {
  // Without a map from the code, this layout never claims the bytes; with one, the bytes must lay
  // out as strings of its codes.
  return !context.characterMap.empty() && FindCharMapStrings(bytes, context.characterMap).layout.has_value();
}

Result<LayoutTexts> ReadCharacterMap(std::span<const uint8_t> bytes, const LayoutContext& context) {
  CharMapFile file = FindCharMapStrings(bytes, context.characterMap);
  if (!file.layout) return Error{"its bytes do not read through the game's character map.", {}};
  LayoutTexts texts;
  for (CharMapString& string : file.strings) texts.texts.push_back(std::move(string.text));
  return texts;
}

Result<std::vector<uint8_t>> WriteCharacterMap(std::span<const uint8_t> bytes, const LayoutContext& context,
                                               std::span<const std::optional<std::u16string>> translations,
                                               const std::string&) {
  // ReadCharacterMap and this writer both take the strings from FindCharMapStrings of the same
  // bytes, so translations line up with the texts read. `target` plays no part, because the map
  // fixes each character's byte.
  const std::u16string& map = context.characterMap;
  return RewriteCharMapFile(bytes, FindCharMapStrings(bytes, map), translations, map);
}

std::u16string MissingFromMap(std::u16string_view text, const LayoutContext& context, const std::string&) {
  return CharactersMissingFromMap(text, context.characterMap);
}

std::string MapHolder(const std::string&) { return "the game's character map"; }

// Counts one byte per UTF-16 unit, as a map code takes a single byte.
std::size_t OneBytePerCharacter(std::u16string_view text) { return text.size(); }

// --- lines of text in a charset

// Text files are printable but for line ends, tabs and the odd form feed or end-of-file mark;
// anything else below a space is binary.
bool DetectLines(std::span<const uint8_t> bytes, const LayoutContext&) {
  // Example: "Hello\r\n" has no stray control byte and does have a letter, so it reads as lines.
  // Any byte from 0x80 counts as a letter, so Latin-1 or UTF-8 text passes, while a file of only
  // digits and signs fails.
  const bool control = std::any_of(bytes.begin(), bytes.end(), [](uint8_t c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A;
  });
  const bool letter = std::any_of(bytes.begin(), bytes.end(), [](uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
  });
  return !control && letter;
}

Result<LayoutTexts> ReadLines(std::span<const uint8_t> bytes, const LayoutContext& context) {
  // A zero byte never stands in a text the game reads line by line.
  if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) {
    return Error{"the game reads it as text, but it holds binary data.", {}};
  }
  Result<std::vector<ResourceText>> units = SplitTextEntry(AsChars(bytes), context.lines, context.charset);
  if (!units) return units.error();
  LayoutTexts texts;
  for (ResourceText& unit : *units) texts.texts.push_back(std::move(unit.text));
  return texts;
}

Result<std::vector<uint8_t>> WriteLines(std::span<const uint8_t> bytes, const LayoutContext& context,
                                        std::span<const std::optional<std::u16string>> translations,
                                        const std::string& target) {
  Result<std::vector<ResourceText>> units = SplitTextEntry(AsChars(bytes), context.lines, context.charset);
  if (!units) return units.error();
  // Translations are matched to units by index, so a different count means the bytes are not those
  // the texts were read from.
  if (units->size() != translations.size()) return Error{"the jar's entry is not the one that was opened.", {}};
  Result<std::string> written = RewriteTextEntry(AsChars(bytes), *units, translations, context.charset, target);
  if (!written) return written.error();
  return std::vector<uint8_t>(written->begin(), written->end());
}

// Depends only on the target charset, since the text file is written anew in it.
std::u16string MissingFromCharset(std::u16string_view text, const LayoutContext&, const std::string& target) {
  return CharactersMissingFrom(text, target);
}

// The charset's own name is what the user is shown as lacking the characters.
std::string CharsetHolder(const std::string& target) { return target; }

// --- readUTF records

// Letters between length bytes turn up in any binary data by chance: strings no code is seen to
// read must fill the data as text does.
bool DetectRecords(std::span<const uint8_t> bytes, const LayoutContext&) {
  // Each string covers its two length bytes plus its bytes. Example: strings covering 500 bytes of
  // a 1000-byte entry fail, as 10*500 is below 6*1000.
  std::size_t covered = 0, strings = 0, words = 0;
  for (const RecordString& string : FindRecordStrings(bytes).strings) {
    covered += 2 + string.length;
    ++strings;
    words += ReadsAsWords(string.text) ? 1 : 0;
  }
  return FillsTheData(covered, bytes.size(), strings, words);
}

Result<LayoutTexts> ReadRecords(std::span<const uint8_t> bytes, const LayoutContext&) {
  RecordFile file = FindRecordStrings(bytes);
  LayoutTexts texts;
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    texts.texts.push_back(std::move(file.strings[i].text));
    // Budgets are added only when the record file must be rewritten in place, and then one per
    // text, in step with `texts`.
    if (file.inPlace) texts.byteBudgets.push_back(RecordByteBudget(file, i));
  }
  texts.inPlaceReason = file.inPlaceReason;
  return texts;
}

Result<std::vector<uint8_t>> WriteRecords(std::span<const uint8_t> bytes, const LayoutContext&,
                                          std::span<const std::optional<std::u16string>> translations,
                                          const std::string&) {
  return RewriteRecordFile(bytes, FindRecordStrings(bytes), translations);
}

// --- strings among binary data, in UTF-8

// Control characters are what a string found by its shape cannot hold: it would not be found again.
std::u16string MissingFromPrintable(std::u16string_view text, const LayoutContext&, const std::string&) {
  // Lists each such character once, in order of first use. It is the set IsPrintablePoint refuses,
  // so a string holding one would end or break on a new scan.
  std::u16string missing;
  for (const char16_t c : text) {
    const bool control = (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF;
    if (control && missing.find(c) == std::u16string::npos) missing.push_back(c);
  }
  return missing;
}

std::string PrintableHolder(const std::string&) { return "printable UTF-8"; }

bool DetectNulStrings(std::span<const uint8_t> bytes, const LayoutContext&) { return LooksLikeNulStrings(bytes); }

Result<LayoutTexts> ReadNulStrings(std::span<const uint8_t> bytes, const LayoutContext&) {
  LayoutTexts texts;
  for (NulString& string : FindNulStrings(bytes)) {
    texts.texts.push_back(std::move(string.text));
    // Each string's length in bytes, its zero byte left out: the writer pads a translation with
    // spaces up to it.
    texts.byteBudgets.push_back(string.length);
  }
  // Strings of this layout are always rewritten in place, so the reason is a fixed one.
  texts.inPlaceReason = kNulStringsInPlace;
  return texts;
}

Result<std::vector<uint8_t>> WriteNulStrings(std::span<const uint8_t> bytes, const LayoutContext&,
                                             std::span<const std::optional<std::u16string>> translations,
                                             const std::string&) {
  return RewriteNulStrings(bytes, FindNulStrings(bytes), translations);
}

bool DetectByteStrings(std::span<const uint8_t> bytes, const LayoutContext&) { return LooksLikeByteStrings(bytes); }

Result<LayoutTexts> ReadByteStrings(std::span<const uint8_t> bytes, const LayoutContext&) {
  ByteStringFile file = FindByteStrings(bytes);
  LayoutTexts texts;
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    // As for records, budgets are added only for files rewritten in place, one per text.
    if (file.inPlace) texts.byteBudgets.push_back(ByteStringBudget(file, i));
    texts.texts.push_back(std::move(file.strings[i].text));
  }
  texts.inPlaceReason = file.inPlaceReason;
  return texts;
}

Result<std::vector<uint8_t>> WriteByteStrings(std::span<const uint8_t> bytes, const LayoutContext&,
                                              std::span<const std::optional<std::u16string>> translations,
                                              const std::string&) {
  return RewriteByteStrings(bytes, FindByteStrings(bytes), translations);
}

// Rows stand in the order detection tries them. Each row's size follows its writer's encoding: one
// byte per unit for map codes and lines, modified UTF-8 for records, and UTF-8 for the two string
// layouts.
constexpr ResourceLayout kResourceLayouts[] = {
    {LayoutName::CharacterMap, DetectCharacterMap, ReadCharacterMap, WriteCharacterMap, MissingFromMap, MapHolder,
     OneBytePerCharacter, NameShapes::Any},
    {LayoutName::Lines, DetectLines, ReadLines, WriteLines, MissingFromCharset, CharsetHolder, OneBytePerCharacter,
     NameShapes::PathsOnly},
    {LayoutName::Records, DetectRecords, ReadRecords, WriteRecords, NothingMissing, NoHolder, ModifiedUtf8Size,
     NameShapes::Any},
    {LayoutName::NulStrings, DetectNulStrings, ReadNulStrings, WriteNulStrings, MissingFromPrintable, PrintableHolder,
     Utf8Size, NameShapes::Any},
    {LayoutName::ByteStrings, DetectByteStrings, ReadByteStrings, WriteByteStrings, MissingFromPrintable,
     PrintableHolder, Utf8Size, NameShapes::Any},
};
}  // namespace

std::span<const ResourceLayout> ResourceLayouts() { return kResourceLayouts; }

const ResourceLayout& LayoutOf(LayoutName name) {
  // Each LayoutName value has exactly one row, so the search finds it. A new name needs its row
  // before it is looked up here, as the result is dereferenced without a check.
  return *std::find_if(std::begin(kResourceLayouts), std::end(kResourceLayouts), [&](const ResourceLayout& layout) { return layout.name == name; });
}
