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

std::size_t TableEnd(const OffsetTable& table) { return table.countWidth + table.count * table.offsetWidth; }

// The table's offsets from the file's start.
std::vector<uint64_t> Offsets(const std::vector<uint8_t>& bytes, const OffsetTable& table) {
  std::vector<uint64_t> offsets;
  for (std::size_t i = 0; i < table.count; ++i) {
    const uint64_t raw = ReadNumber(bytes, table.countWidth + i * table.offsetWidth, table.offsetWidth, table.bigEndian);
    offsets.push_back(raw + (table.fromTableEnd ? TableEnd(table) : 0));
  }
  return offsets;
}

std::size_t EndOf(const RecordString& string) { return string.offset + 2 + string.length; }

// The text the game will read for string `i`: in a file edited in place, padded with spaces.
std::u16string Expected(const RecordFile& file, const std::vector<std::optional<std::u16string>>& translations, std::size_t i) {
  if (!translations[i]) return file.strings[i].text;
  std::u16string text = *translations[i];
  if (file.inPlace) text.append(file.strings[i].length - ModifiedUtf8Size(text), u' ');
  return text;
}

// Checks, independently of the rewriter's own read-back, that the new bytes hold what was promised.
bool ReadsBackAsPromised(const std::vector<uint8_t>& before, const RecordFile& file,
                         const std::vector<std::optional<std::u16string>>& translations, const std::vector<uint8_t>& after) {
  const RecordFile again = FindRecordStrings(after);
  if (again.table != file.table || again.strings.size() != file.strings.size()) return false;
  // Where each old byte outside the strings went: moved by every change of length before it.
  int64_t shift = 0;
  std::size_t from = file.table ? TableEnd(*file.table) : 0;
  for (std::size_t i = 0; i <= file.strings.size(); ++i) {
    const std::size_t to = i < file.strings.size() ? file.strings[i].offset : before.size();
    for (std::size_t at = from; at < to; ++at) {
      const auto moved = static_cast<std::size_t>(static_cast<int64_t>(at) + shift);
      if (moved >= after.size() || after[moved] != before[at]) return false;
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
  if (!file.table) return true;
  const std::vector<uint64_t> oldOffsets = Offsets(before, *file.table);
  const std::vector<uint64_t> newOffsets = Offsets(after, *file.table);
  for (std::size_t k = 0; k < oldOffsets.size(); ++k) {
    int64_t moved = 0;
    for (std::size_t i = 0; i < file.strings.size() && file.strings[i].offset < oldOffsets[k]; ++i) {
      moved += static_cast<int64_t>(again.strings[i].length) - static_cast<int64_t>(file.strings[i].length);
    }
    if (newOffsets[k] != static_cast<uint64_t>(static_cast<int64_t>(oldOffsets[k]) + moved)) return false;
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
  if (file.inPlace && file.table) __builtin_trap();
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
