#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resource/char_map_text.h"

namespace {

// The games' map: three literals at 64 places each.
std::u16string GameMap() {
  std::u16string map = u"~ 0123456789:.,!?+-/'\"()";
  map.resize(64, kNoCharacter);
  map += u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  map.resize(128, kNoCharacter);
  for (char16_t c = u'А'; c <= u'я'; ++c) map.push_back(c);
  return map;
}

}  // namespace

// Whatever the bytes, reading ends in strings or nothing. A file that reads is rewritten with every
// other string doubled (when its length byte still holds it) and every third made Cyrillic; the
// result must read back as written, and a refusal must say why.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::u16string map = GameMap();
  const std::vector<uint8_t> bytes(data, data + size);
  const CharMapFile file = FindCharMapStrings(bytes, map);
  if (!file.layout) {
    if (!file.strings.empty()) __builtin_trap();
    return 0;
  }
  if (file.strings.size() != file.layout->count || file.stringsEnd > bytes.size()) __builtin_trap();
  std::vector<std::optional<std::u16string>> translations(file.strings.size());
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    if (i % 3 == 2) translations[i] = u"Да";
    else if (i % 2 == 0) translations[i] = file.strings[i].text + file.strings[i].text;
  }
  const Result<std::vector<uint8_t>> rewritten = RewriteCharMapFile(bytes, file, translations, map);
  if (!rewritten) {
    if (rewritten.error().message.empty()) __builtin_trap();
    return 0;
  }
  const CharMapFile again = FindCharMapStrings(*rewritten, map);
  if (again.layout != file.layout || again.strings.size() != file.strings.size()) __builtin_trap();
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    if (again.strings[i].text != translations[i].value_or(file.strings[i].text)) __builtin_trap();
  }
  if (rewritten->size() - again.stringsEnd != bytes.size() - file.stringsEnd) __builtin_trap();
  for (std::size_t k = 0; again.stringsEnd + k < rewritten->size(); ++k) {
    if ((*rewritten)[again.stringsEnd + k] != bytes[file.stringsEnd + k]) __builtin_trap();
  }
  return 0;
}
