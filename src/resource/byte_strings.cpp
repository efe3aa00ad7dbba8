/*
 * Finds strings of a one-byte length in a file's bytes and rewrites them with translations.
 * ByteTextScan works out, once per byte span, how far printable characters run from each byte and
 * how many letter bytes come before it, so any candidate string is tested in constant time.
 * FindByteStrings first tries to read the whole file as one chain after a count of 0, 1 or 2
 * bytes, and otherwise scans for strings apart. RewriteByteStrings checks the given layout against
 * a fresh scan, splices in the translations, and reads the result back through FindByteStrings
 * before returning it.
 */
#include "resource/byte_strings.h"

#include <algorithm>

#include "resource/nul_strings.h"
#include "resource/string_scan.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t kByteStringShortest = 3;
constexpr std::size_t kByteStringLongest = 0xFF;
constexpr char kByteStringsApart[] = "strings of a one-byte length found apart, among data whose layout is not known";

// Where printable characters run, worked out once, so that each candidate string is tested at once
// and a file of long runs costs no more than its size.
class ByteTextScan {
public:
  // Both vectors take one slot past the last byte, so an end offset equal to the size can be
  // looked up.
  explicit ByteTextScan(std::span<const uint8_t> bytes)
      : bytes(bytes), validUntil(bytes.size() + 1), letters(bytes.size() + 1) {
    validUntil[bytes.size()] = bytes.size();
    // Filled back to front so each entry can reuse the one after its character: for "ab" followed
    // by 0x01, validUntil[2] is 2, then validUntil[1] and validUntil[0] are both 2.
    for (std::size_t at = bytes.size(); at-- > 0;) {
      const std::size_t size = PrintableUtf8At(bytes, at);
      validUntil[at] = size == 0 ? at : validUntil[at + size];
    }
    // Every byte from 0xC3 up inside well-formed UTF-8 leads a character from U+00C0 up.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      const uint8_t byte = bytes[at];
      const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0xC3;
      // Prefix sums: the letter bytes in [begin, end) are letters[end] - letters[begin].
      letters[at + 1] = letters[at] + (letter ? 1 : 0);
    }
  }

  // Whether bytes [begin, end) are whole printable characters with a letter.
  bool isWord(std::size_t begin, std::size_t end) const {
    return begin < end && isCharacters(begin, end) && letters[end] > letters[begin];
  }

  bool isCharacters(std::size_t begin, std::size_t end) const {
    // The printable run from `begin` must reach `end`; if it runs further, `end` must still not
    // split a character, which holds at the file's end, before a byte that is not a continuation
    // byte, or where the run stops exactly there.
    if (validUntil[begin] < end) return false;
    return end == bytes.size() || (bytes[end] & 0xC0) != 0x80 || validUntil[begin] == end;
  }

  // Where the string whose length byte stands at `at` ends, or 0 when none found apart stands there.
  std::size_t stringEnd(std::size_t at) const {
    const std::size_t end = at + 1 + bytes[at];
    // Lengths below three, strings running past the data, and a length byte right after a zero
    // byte are all refused.
    if (bytes[at] < kByteStringShortest || end > bytes.size() || (at > 0 && bytes[at - 1] == 0)) return 0;
    return isWord(at + 1, end) ? end : 0;
  }

private:
  std::span<const uint8_t> bytes;
  std::vector<std::size_t> validUntil;  // from each byte, where the first byte that is no character stands
  std::vector<std::size_t> letters;     // letter bytes before each byte
};

ByteString MakeByteString(std::span<const uint8_t> bytes, std::size_t at) {
  const std::size_t length = bytes[at];
  const auto text = bytes.subspan(at + 1, length);
  return {at, length, Utf8ToUtf16({reinterpret_cast<const char*>(text.data()), text.size()}).value_or(std::u16string())};
}

// The listed strings of the chain after `countWidth` bytes, or nothing when the bytes do not chain so.
std::optional<std::vector<ByteString>> ByteChainFrom(std::span<const uint8_t> bytes, std::size_t countWidth,
                                                    const ByteTextScan& scan) {
  std::vector<ByteString> strings;
  std::size_t links = 0;
  bool anyLong = false;
  std::size_t at = countWidth;
  while (at < bytes.size()) {
    const std::size_t end = at + 1 + bytes[at];
    // Every link must be non-empty, fit in the data and be whole characters, or the width does not
    // chain at all.
    if (bytes[at] == 0 || end > bytes.size() || !scan.isCharacters(at + 1, end)) return std::nullopt;
    ++links;
    // Links without a letter still count toward the count check but are not listed.
    if (scan.isWord(at + 1, end)) {
      anyLong = anyLong || bytes[at] >= kByteStringShortest;
      strings.push_back(MakeByteString(bytes, at));
    }
    at = end;
  }
  if (!anyLong) return std::nullopt;
  // Width 0 has no count to check. With width 2 either byte order may hold the count: for bytes 00
  // 05 and five links, 0 * 256 + 5 matches.
  if (countWidth == 1 && bytes[0] != links) return std::nullopt;
  if (countWidth == 2 && std::size_t{bytes[0]} * 256 + bytes[1] != links && std::size_t{bytes[1]} * 256 + bytes[0] != links) {
    return std::nullopt;
  }
  return strings;
}

std::vector<ByteString> FindApart(std::span<const uint8_t> bytes, const ByteTextScan& scan) {
  std::vector<ByteString> strings;
  // Each offset is tested with stringEnd, which gives 0 where no string starts.
  for (const StringPlace& place : ScanStrings(0, bytes.size(), [&](std::size_t at) { return scan.stringEnd(at); })) {
    strings.push_back(MakeByteString(bytes, place.begin));
  }
  return strings;
}

Error ByteRefusal(const std::string& why) {
  return Error{"The strings of this file cannot be rewritten: " + why + ".", {}};
}

// Why the new bytes do not hold the planned strings and every other byte as before, or empty.
std::string ByteReadBack(std::span<const uint8_t> before, const ByteStringFile& file, std::span<const uint8_t> after,
                         std::span<const ByteString> planned) {
  const ByteStringFile again = FindByteStrings(after);
  if (again.chained != file.chained || again.countWidth != file.countWidth) return "its layout is no longer found as it was";
  if (again.strings.size() != planned.size()) {
    return std::to_string(again.strings.size()) + " strings are found in place of " + std::to_string(planned.size());
  }
  // Compares the gaps around the strings: gap i runs from the end of string i - 1 to the length
  // byte of string i, and the last pass of the loop checks the gap up to the file's end.
  std::size_t oldBegin = 0;
  std::size_t newBegin = 0;
  for (std::size_t i = 0; i <= planned.size(); ++i) {
    const std::size_t oldEnd = i < planned.size() ? file.strings[i].offset : before.size();
    const std::size_t newEnd = i < planned.size() ? planned[i].offset : after.size();
    if (oldEnd - oldBegin != newEnd - newBegin ||
        !std::equal(before.begin() + static_cast<std::ptrdiff_t>(oldBegin), before.begin() + static_cast<std::ptrdiff_t>(oldEnd),
                    after.begin() + static_cast<std::ptrdiff_t>(newBegin))) {
      return "the bytes before offset " + std::to_string(newEnd) + " changed";
    }
    if (i == planned.size()) break;
    if (again.strings[i] != planned[i]) return StringLabel(i, file.strings[i].text) + " is not found as written";
    // Old and new gaps advance separately, since in a chain strings change length: a string at 10
    // of length 4 rewritten to length 6 starts the next gap at 15 before and 17 after.
    oldBegin = file.strings[i].offset + 1 + file.strings[i].length;
    newBegin = planned[i].offset + 1 + planned[i].length;
  }
  return {};
}

}  // namespace

ByteStringFile FindByteStrings(std::span<const uint8_t> bytes) {
  const ByteTextScan scan(bytes);
  ByteStringFile file;
  std::vector<std::vector<ByteString>> chains;
  std::size_t countWidth = 0;
  for (const std::size_t width : {0, 1, 2}) {
    // A file with no byte after the count cannot chain at that width, nor at any wider one.
    if (bytes.size() <= width) break;
    if (std::optional<std::vector<ByteString>> chain = ByteChainFrom(bytes, width, scan)) {
      chains.push_back(std::move(*chain));
      countWidth = width;
    }
  }
  // Only a single matching width is taken as a chain; with none or several, the strings are looked
  // for apart.
  if (chains.size() == 1) {
    file.strings = std::move(chains.front());
    file.chained = true;
    file.countWidth = countWidth;
    return file;
  }
  file.strings = FindApart(bytes, scan);
  if (!file.strings.empty()) {
    file.inPlace = true;
    file.inPlaceReason = kByteStringsApart;
  }
  return file;
}

bool LooksLikeByteStrings(std::span<const uint8_t> bytes) {
  const ByteStringFile file = FindByteStrings(bytes);
  if (file.chained) return true;
  std::size_t covered = 0, words = 0;
  for (const ByteString& string : file.strings) {
    // Each string covers its length byte as well as its text.
    covered += 1 + string.length;
    words += ReadsAsWords(string.text) ? 1 : 0;
  }
  return FillsTheData(covered, bytes.size(), file.strings.size(), words);
}

std::size_t ByteStringBudget(const ByteStringFile& file, std::size_t string) {
  return file.inPlace && string < file.strings.size() ? file.strings[string].length : 0;
}

Result<std::vector<uint8_t>> RewriteByteStrings(std::span<const uint8_t> bytes, const ByteStringFile& file,
                                                std::span<const std::optional<std::u16string>> translations) {
  if (translations.size() != file.strings.size()) {
    // Offsets and lengths come from `file`, so a layout that a fresh scan does not give again is
    // refused before any byte is copied.
    return ByteRefusal(std::to_string(translations.size()) + " translations were given for " +
                       std::to_string(file.strings.size()) + " strings");
  }
  const ByteStringFile found = FindByteStrings(bytes);
  if (found.strings != file.strings || found.chained != file.chained || found.countWidth != file.countWidth ||
      found.inPlace != file.inPlace) {
    return ByteRefusal("the strings given are not those of the file");
  }
  std::vector<uint8_t> out;
  out.reserve(bytes.size());
  std::vector<ByteString> planned;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < file.strings.size(); ++i) {
    const ByteString& string = file.strings[i];
    std::string text;
    std::u16string expected = string.text;
    if (translations[i]) {
      text = Utf16ToUtf8(*translations[i]);
      expected = *translations[i];
      // In place the translation may only reuse the string's own bytes; in a chain the length byte
      // limits it to 255.
      const std::size_t room = file.inPlace ? string.length : kByteStringLongest;
      if (text.size() > room) {
        return ByteRefusal("the translation of " + StringLabel(i, string.text) + " takes " + std::to_string(text.size()) +
                           " bytes, and only " + std::to_string(room) + (file.inPlace ? " fit in place" : " fit a length byte"));
      }
      if (file.inPlace) {
        // The game reads the spaces too, but nothing after the string moves.
        expected.append(string.length - text.size(), u' ');
        text.append(string.length - text.size(), ' ');
      }
      const auto textBytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
      const ByteTextScan scan(textBytes);
      // Scanned alone, the translation must be whole printable characters with a letter; in place
      // it must also meet the three-byte minimum that stringEnd uses.
      if (!scan.isWord(0, text.size()) || (file.inPlace && text.size() < kByteStringShortest)) {
        return ByteRefusal("the translation of " + StringLabel(i, string.text) +
                           " would not be found again as a string: it needs a letter and no control characters");
      }
    } else {
      // An untranslated string keeps its original bytes rather than a re-encoding of its text.
      const auto own = bytes.subspan(string.offset + 1, string.length);
      text.assign(own.begin(), own.end());
    }
    // Copies the bytes from the previous string's end up to this length byte, then records where
    // the string now starts in the output.
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.begin() + static_cast<std::ptrdiff_t>(string.offset));
    planned.push_back({out.size(), text.size(), std::move(expected)});
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    copied = string.offset + 1 + string.length;
  }
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end());
  // The output is returned only if a fresh scan finds the planned strings and every other byte
  // unchanged.
  if (std::string why = ByteReadBack(bytes, file, out, planned); !why.empty()) {
    return ByteRefusal("the rewritten file did not read back as written: " + why);
  }
  return out;
}
