#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resource/nul_strings.h"

namespace {

// A translation of `text` chosen by `choice`: none, longer, shorter, of other widths, or one that
// would not be found again.
std::optional<std::u16string> Translation(const std::u16string& text, uint8_t choice) {
  switch (choice % 6) {
    case 0: return std::nullopt;
    case 1: return text + text;
    case 2: return u"Жж";
    case 3: return text.substr(0, text.size() / 2) + u"x";
    case 4: return u"12";
    default: return text;
  }
}

}  // namespace

// Whatever the bytes, the strings found stand apart, each before a zero byte. A rewrite that
// succeeds keeps the size, changes only the strings' bytes, and gives each its padded translation;
// one that fails says why.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::vector<NulString> strings = FindNulStrings(bytes);
  std::size_t previousEnd = 0;
  for (const NulString& string : strings) {
    if (string.offset < previousEnd || string.offset + string.length >= size || bytes[string.offset + string.length] != 0) {
      __builtin_trap();
    }
    previousEnd = string.offset + string.length + 1;
  }
  (void)LooksLikeNulStrings(bytes);
  if (strings.empty()) return 0;
  std::vector<std::optional<std::u16string>> translations(strings.size());
  for (std::size_t i = 0; i < strings.size(); ++i) translations[i] = Translation(strings[i].text, bytes[(strings[i].offset + 7 * i) % size]);
  const Result<std::vector<uint8_t>> rewritten = RewriteNulStrings(bytes, strings, translations);
  if (!rewritten) {
    if (rewritten.error().message.empty()) __builtin_trap();
    return 0;
  }
  if (rewritten->size() != size) __builtin_trap();
  std::vector<bool> inString(size, false);
  for (const NulString& string : strings) {
    for (std::size_t at = string.offset; at < string.offset + string.length; ++at) inString[at] = true;
  }
  for (std::size_t at = 0; at < size; ++at) {
    if (!inString[at] && (*rewritten)[at] != bytes[at]) __builtin_trap();
  }
  const std::vector<NulString> again = FindNulStrings(*rewritten);
  if (again.size() != strings.size()) __builtin_trap();
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (again[i].offset != strings[i].offset || again[i].length != strings[i].length) __builtin_trap();
    if (translations[i] && Utf8Size(*translations[i]) > strings[i].length) __builtin_trap();
    if (translations[i] && again[i].text.substr(0, translations[i]->size()) != *translations[i]) __builtin_trap();
  }
  return 0;
}
