#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resource/record_file.h"

namespace {

uint64_t ReadNumber(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t width, bool bigEndian) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + (bigEndian ? i : width - 1 - i)];
  return value;
}

std::size_t EntryWidth(const OffsetTable& table) { return table.offsetWidth * (table.withLengths ? 2 : 1); }
std::size_t EntriesBegin(const OffsetTable& table) { return table.at + table.countWidth; }
std::size_t TableEnd(const OffsetTable& table) { return EntriesBegin(table) + table.count * EntryWidth(table); }

// The places the table points at from the file's start: offsets, and with lengths, section ends.
std::vector<uint64_t> Places(const std::vector<uint8_t>& bytes, const OffsetTable& table) {
  const uint64_t base = table.fromTableEnd ? TableEnd(table) : table.at;
  std::vector<uint64_t> places;
  for (std::size_t i = 0; i < table.count; ++i) {
    const std::size_t entry = EntriesBegin(table) + i * EntryWidth(table);
    places.push_back(base + ReadNumber(bytes, entry, table.offsetWidth, table.bigEndian));
    if (table.withLengths) places.push_back(places.back() + ReadNumber(bytes, entry + table.offsetWidth, table.offsetWidth, table.bigEndian));
  }
  return places;
}

std::size_t EndOf(const RecordString& string) { return string.offset + 2 + string.length; }

// The text the game will read for string `i`: in a file edited in place, padded with spaces.
std::u16string Expected(const RecordFile& file, const std::vector<std::optional<std::u16string>>& translations, std::size_t i) {
  if (!translations[i]) return file.strings[i].text;
  std::u16string text = *translations[i];
  if (file.inPlace) text.append(file.strings[i].length - ModifiedUtf8Size(text), u' ');
  return text;
}

// Where `place` of the old bytes went: moved by every change of length before it.
uint64_t Moved(const RecordFile& before, const RecordFile& after, uint64_t place) {
  int64_t moved = 0;
  for (std::size_t i = 0; i < before.strings.size() && before.strings[i].offset < place; ++i) {
    moved += static_cast<int64_t>(after.strings[i].length) - static_cast<int64_t>(before.strings[i].length);
  }
  return static_cast<uint64_t>(static_cast<int64_t>(place) + moved);
}

bool InTableEntries(const RecordFile& file, std::size_t at) {
  for (const OffsetTable& table : file.tables) {
    if (at >= EntriesBegin(table) && at < TableEnd(table)) return true;
  }
  return false;
}

// Checks, independently of the rewriter's own read-back, that the new bytes hold what was promised.
bool ReadsBackAsPromised(const std::vector<uint8_t>& before, const RecordFile& file,
                         const std::vector<std::optional<std::u16string>>& translations, const std::vector<uint8_t>& after) {
  const RecordFile again = FindRecordStrings(after);
  if (again.tables.size() != file.tables.size() || again.strings.size() != file.strings.size()) return false;
  // Every old byte outside the strings and the tables' entries is where the moves took it.
  int64_t shift = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= file.strings.size(); ++i) {
    const std::size_t to = i < file.strings.size() ? file.strings[i].offset : before.size();
    for (std::size_t at = from; at < to; ++at) {
      const auto moved = static_cast<std::size_t>(static_cast<int64_t>(at) + shift);
      if (InTableEntries(file, at) != InTableEntries(again, moved)) return false;
      if (!InTableEntries(file, at) && (moved >= after.size() || after[moved] != before[at])) return false;
    }
    if (i == file.strings.size()) break;
    const RecordString& old = file.strings[i];
    const RecordString& now = again.strings[i];
    if (now.offset != static_cast<std::size_t>(static_cast<int64_t>(old.offset) + shift)) return false;
    if (now.text != Expected(file, translations, i)) return false;
    shift += static_cast<int64_t>(now.length) - static_cast<int64_t>(old.length);
    from = EndOf(old);
  }
  if (file.inPlace && (shift != 0 || after.size() != before.size())) return false;
  if (after.size() != static_cast<std::size_t>(static_cast<int64_t>(before.size()) + shift)) return false;
  for (std::size_t t = 0; t < file.tables.size(); ++t) {
    OffsetTable table = file.tables[t];
    table.at = Moved(file, again, table.at);
    if (again.tables[t] != table) return false;
    std::vector<uint64_t> places = Places(before, file.tables[t]);
    for (uint64_t& place : places) place = Moved(file, again, place);
    if (Places(after, table) != places) return false;
  }
  return true;
}

// A translation of `text` chosen by `choice`: none, longer, shorter, of other widths, or too short
// to be found again.
std::optional<std::u16string> Translation(const std::u16string& text, uint8_t choice) {
  switch (choice % 7) {
    case 0: return std::nullopt;
    case 1: return text + text;
    case 2: return u"Жж";
    case 3: return text.substr(0, text.size() / 2) + u"x";
    case 4: return u"Ok";
    case 5: return std::u16string(choice, u'\x20AC') + u"a";
    default: return text;
  }
}

}  // namespace

// Whatever the bytes, finding the strings ends in strings and a layout. The file is rewritten with
// translations chosen by the input's own bytes; a rewrite that succeeds must read back as promised
// and keep to each string's budget, and one that fails must say why.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const RecordFile file = FindRecordStrings(bytes);
  if (file.inPlace == file.inPlaceReason.empty()) __builtin_trap();
  if (file.inPlace && !file.tables.empty()) __builtin_trap();
  if (file.strings.empty()) return 0;
  std::vector<std::optional<std::u16string>> translations(file.strings.size());
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    translations[i] = Translation(file.strings[i].text, bytes[(file.strings[i].offset + 7 * i) % size]);
  }
  const Result<std::vector<uint8_t>> rewritten = RewriteRecordFile(bytes, file, translations);
  if (!rewritten) {
    if (rewritten.error().message.empty()) __builtin_trap();
    return 0;
  }
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    const std::size_t budget = RecordByteBudget(file, i);
    if (translations[i] && budget != 0 && ModifiedUtf8Size(*translations[i]) > budget) __builtin_trap();
  }
  if (!ReadsBackAsPromised(bytes, file, translations, *rewritten)) __builtin_trap();
  return 0;
}
