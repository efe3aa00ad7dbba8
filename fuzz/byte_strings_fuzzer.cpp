#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resource/byte_strings.h"
#include "resource/nul_strings.h"

namespace {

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

// Whatever the bytes, finding the strings ends in strings that stand apart, in a chain or to be
// edited in place. A rewrite that succeeds must hold each translation where planned, keep a chain a
// chain, keep strings edited in place within their bytes, and leave every other byte as it was.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const ByteStringFile file = FindByteStrings(bytes);
  if (file.inPlace == file.inPlaceReason.empty() || (file.inPlace && file.chained)) __builtin_trap();
  std::size_t previousEnd = 0;
  for (const ByteString& string : file.strings) {
    if (string.offset < previousEnd || string.offset + 1 + string.length > size || bytes[string.offset] != string.length) {
      __builtin_trap();
    }
    previousEnd = string.offset + 1 + string.length;
  }
  (void)LooksLikeByteStrings(bytes);
  if (file.strings.empty()) return 0;
  std::vector<std::optional<std::u16string>> translations(file.strings.size());
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    translations[i] = Translation(file.strings[i].text, bytes[(file.strings[i].offset + 7 * i) % size]);
  }
  const Result<std::vector<uint8_t>> rewritten = RewriteByteStrings(bytes, file, translations);
  if (!rewritten) {
    if (rewritten.error().message.empty()) __builtin_trap();
    return 0;
  }
  const ByteStringFile again = FindByteStrings(*rewritten);
  if (again.chained != file.chained || again.strings.size() != file.strings.size()) __builtin_trap();
  // Where each old byte outside the strings went: moved by every change of length before it.
  int64_t shift = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= file.strings.size(); ++i) {
    const std::size_t to = i < file.strings.size() ? file.strings[i].offset : size;
    for (std::size_t at = from; at < to; ++at) {
      const auto moved = static_cast<std::size_t>(static_cast<int64_t>(at) + shift);
      if (moved >= rewritten->size() || (*rewritten)[moved] != bytes[at]) __builtin_trap();
    }
    if (i == file.strings.size()) break;
    const ByteString& old = file.strings[i];
    const ByteString& now = again.strings[i];
    if (now.offset != static_cast<std::size_t>(static_cast<int64_t>(old.offset) + shift)) __builtin_trap();
    const std::u16string& expected = translations[i] ? *translations[i] : old.text;
    if (now.text.substr(0, expected.size()) != expected) __builtin_trap();
    if (file.inPlace && translations[i] && Utf8Size(*translations[i]) > ByteStringBudget(file, i)) __builtin_trap();
    shift += static_cast<int64_t>(now.length) - static_cast<int64_t>(old.length);
    from = old.offset + 1 + old.length;
  }
  if (file.inPlace && shift != 0) __builtin_trap();
  if (rewritten->size() != static_cast<std::size_t>(static_cast<int64_t>(size) + shift)) __builtin_trap();
  return 0;
}
