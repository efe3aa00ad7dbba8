/*
 * Finds and rewrites the strings of a byte-per-character text file whose bytes index a character
 * map. FindCharMapStrings tries each layout of kLayouts through ReadAs, which reads the header
 * with ReadHeader and decodes each length-prefixed string. A layout is kept only when it alone of
 * its kind reads. RewriteCharMapFile takes that result and checks every translated character
 * against the map. It then encodes the strings, writes a header with WriteHeader, copies the bytes
 * after the strings, and reads its own output back through FindCharMapStrings.
 */
#include "resource/char_map_text.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "text/utf8.h"

namespace {

constexpr std::size_t kSizeFieldWidth = 2;
constexpr std::size_t kMaxSize = 0xFFFF;

// Size-field layouts first: see FindCharMapStrings.
constexpr std::array<CharMapLayout, 8> kLayouts = {{
    {1, true, 1, 0},
    {1, true, 0, 0},
    {2, true, 1, 0},
    {2, true, 0, 0},
    {1, false, 1, 0},
    {1, false, 0, 0},
    {2, false, 1, 0},
    {2, false, 0, 0},
}};

// Bytes before the first string: a 2-byte count with a size field gives 4, a 1-byte count without
// one gives 1.
std::size_t HeaderSize(const CharMapLayout& layout) {
  return layout.countWidth + (layout.sizeField ? kSizeFieldWidth : 0);
}

// Assembles `width` bytes from `at`, most significant first: bytes 0x01 0x2C read as 300; the
// caller keeps them inside `bytes`.
std::size_t ReadBigEndian(std::span<const uint8_t> bytes, std::size_t at, std::size_t width) {
  std::size_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
  return value;
}

void AppendNumber(std::vector<uint8_t>& out, std::size_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The header as `layout` reads it: the count, and where the strings end; nothing when it does not
// fit the file.
struct Header {
  std::size_t count = 0;
  std::size_t stringsEnd = 0;
};

std::optional<Header> ReadHeader(std::span<const uint8_t> bytes, const CharMapLayout& layout) {
  if (bytes.size() < HeaderSize(layout)) return std::nullopt;
  Header header{ReadBigEndian(bytes, 0, layout.countWidth), bytes.size()};
  if (layout.sizeField) {
    const std::size_t size = ReadBigEndian(bytes, layout.countWidth, kSizeFieldWidth);
    // Written as a subtraction from the bytes left, so the size can never reach past the file: 10
    // bytes behind a 4-byte header allow a size up to 6.
    if (size > bytes.size() - HeaderSize(layout)) return std::nullopt;
    header.stringsEnd = HeaderSize(layout) + size;
  }
  return header;
}

// Kept beside ReadHeader: whatever one reads the other writes.
void WriteHeader(std::vector<uint8_t>& out, const CharMapLayout& layout, std::size_t stringsSize) {
  AppendNumber(out, layout.count, layout.countWidth);
  if (layout.sizeField) AppendNumber(out, stringsSize, kSizeFieldWidth);
}

bool Decodes(uint8_t byte, std::u16string_view map) { return byte < map.size() && map[byte] != kNoCharacter; }

std::optional<CharMapFile> ReadAs(std::span<const uint8_t> bytes, std::u16string_view map, CharMapLayout layout) {
  const std::optional<Header> header = ReadHeader(bytes, layout);
  // A count of zero is refused, so a zeroed header never passes as a file.
  if (!header || header->count == 0) return std::nullopt;
  layout.count = header->count;
  CharMapFile file;
  file.layout = layout;
  file.stringsEnd = header->stringsEnd;
  std::size_t at = HeaderSize(layout);
  for (std::size_t i = 0; i < header->count; ++i) {
    if (at >= header->stringsEnd) return std::nullopt;
    // With bias 1 a length byte of 2 means 3 characters in the three bytes after it.
    const std::size_t length = bytes[at] + layout.lengthBias;
    // stringsEnd - at - 1 is the room after the length byte; `at` is below stringsEnd here, so it
    // cannot wrap.
    if (length > header->stringsEnd - at - 1) return std::nullopt;
    CharMapString string{at, length, {}};
    string.text.reserve(length);
    for (std::size_t k = at + 1; k <= at + length; ++k) {
      if (!Decodes(bytes[k], map)) return std::nullopt;
      string.text.push_back(map[bytes[k]]);
    }
    at += 1 + length;
    file.strings.push_back(std::move(string));
  }
  // The strings must end exactly where the header says. When `at` is just the header plus one
  // length byte per string, every string is empty, and the reading is refused.
  if (at != header->stringsEnd || at == HeaderSize(layout) + header->count) return std::nullopt;
  return file;
}

// Joins the characters one code unit at a time with ", " for a refusal message: u"ЖЩ" gives "Ж,
// Щ".
std::string JoinCharacters(std::u16string_view characters) {
  std::string joined;
  for (char16_t c : characters) {
    if (!joined.empty()) joined += ", ";
    joined += Utf16ToUtf8(std::u16string_view(&c, 1));
  }
  return joined;
}

// The places a byte can index.
std::u16string_view Reachable(std::u16string_view map) { return map.substr(0, std::min<std::size_t>(map.size(), 256)); }

Error MapRefusal(std::string message) { return Error{std::move(message), {}, 0}; }

}  // namespace

// Layouts with a size field come first. `twice` turns true once a second layout of the same kind
// reads, and then the search gives nothing rather than falling through to the other kind. A single
// reading is returned at once. A default CharMapFile, with no layout, means that no layout read.
CharMapFile FindCharMapStrings(std::span<const uint8_t> bytes, std::u16string_view map) {
  for (const bool sizeField : {true, false}) {
    std::optional<CharMapFile> found;
    bool twice = false;
    for (const CharMapLayout& layout : kLayouts) {
      if (layout.sizeField != sizeField) continue;
      std::optional<CharMapFile> file = ReadAs(bytes, map, layout);
      if (!file) continue;
      twice = twice || found.has_value();
      found = std::move(file);
    }
    if (twice) return {};
    if (found) return std::move(*found);
  }
  return {};
}

// Looks only in the first 256 places, since no byte reaches further; kNoCharacter always counts as
// missing, and `missing` is searched so each character is listed once.
std::u16string CharactersMissingFromMap(std::u16string_view text, std::u16string_view map) {
  std::u16string missing;
  for (char16_t c : text) {
    if ((c == kNoCharacter || Reachable(map).find(c) == std::u16string_view::npos) && missing.find(c) == std::u16string::npos) {
      missing.push_back(c);
    }
  }
  return missing;
}

Result<std::vector<uint8_t>> RewriteCharMapFile(std::span<const uint8_t> bytes, const CharMapFile& file,
                                                std::span<const std::optional<std::u16string>> translations,
                                                std::u16string_view map) {
  // A file without a layout is one FindCharMapStrings did not read; stringsEnd past the bytes
  // means it was read from other bytes.
  if (!file.layout || file.stringsEnd > bytes.size()) return MapRefusal("the file's strings were not recognised");
  if (translations.size() != file.strings.size()) {
    return MapRefusal("the translations do not match the file's strings (" + std::to_string(translations.size()) +
                   " for " + std::to_string(file.strings.size()) + ")");
  }
  const CharMapLayout& layout = *file.layout;
  std::u16string written;
  for (const std::optional<std::u16string>& translation : translations) {
    if (translation) written += *translation;
  }
  const std::u16string missing = CharactersMissingFromMap(written, map);
  if (!missing.empty()) return MapRefusal("the game's character map has no " + JoinCharacters(missing));

  // The first place of each character: a character the map holds twice decodes the same from either.
  std::unordered_map<char16_t, uint8_t> codes;
  const std::u16string_view reachable = Reachable(map);
  // Walked downwards so a lower index overwrites a higher one: a character at places 3 and 40 is
  // written as 3. Empty places are skipped, so no character is encoded as one.
  for (std::size_t i = reachable.size(); i-- > 0;) {
    if (reachable[i] != kNoCharacter) codes[reachable[i]] = static_cast<uint8_t>(i);
  }

  std::vector<uint8_t> strings;
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    const CharMapString& old = file.strings[i];
    if (old.offset + 1 + old.length > file.stringsEnd) return MapRefusal("the file's strings were not recognised");
    if (!translations[i]) {
      strings.insert(strings.end(), bytes.begin() + static_cast<std::ptrdiff_t>(old.offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(old.offset + 1 + old.length));
      continue;
    }
    const std::u16string& text = *translations[i];
    // The length byte stores the size less the bias: with bias 1 an empty string or one of 257
    // characters cannot be stored, with bias 0 anything over 255.
    if (text.size() < layout.lengthBias || text.size() - layout.lengthBias > 0xFF) {
      return MapRefusal("string " + std::to_string(i + 1) + " has " + std::to_string(text.size()) +
                     " characters; its length byte holds " + std::to_string(layout.lengthBias) + " to " +
                     std::to_string(0xFF + layout.lengthBias));
    }
    strings.push_back(static_cast<uint8_t>(text.size() - layout.lengthBias));
    for (char16_t c : text) strings.push_back(codes.find(c)->second);
  }
  // Without a size field the strings have no stored total, so only layouts with one are limited.
  if (layout.sizeField && strings.size() > kMaxSize) {
    return MapRefusal("the strings take " + std::to_string(strings.size()) + " bytes; the file's size field holds at most " +
                   std::to_string(kMaxSize));
  }

  std::vector<uint8_t> out;
  out.reserve(HeaderSize(layout) + strings.size() + (bytes.size() - file.stringsEnd));
  WriteHeader(out, layout, strings.size());
  out.insert(out.end(), strings.begin(), strings.end());
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(file.stringsEnd), bytes.end());

  // The output is read as a fresh file; a different layout, or two layouts that read it, makes the
  // comparison fail.
  const CharMapFile again = FindCharMapStrings(out, map);
  bool same = again.layout == file.layout && again.strings.size() == file.strings.size() &&
              std::equal(out.begin() + static_cast<std::ptrdiff_t>(again.stringsEnd), out.end(),
                         bytes.begin() + static_cast<std::ptrdiff_t>(file.stringsEnd), bytes.end());
  for (std::size_t i = 0; same && i < again.strings.size(); ++i) {
    same = again.strings[i].text == translations[i].value_or(file.strings[i].text);
  }
  if (!same) return MapRefusal("the rewritten file does not read back as written");
  return out;
}
