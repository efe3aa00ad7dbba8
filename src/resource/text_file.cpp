/*
 * Cuts a text resource into translatable units and writes it back with translations. ClassifyLine
 * drives both GuessLayout, which counts key=value lines against other lines, and FindUnits, which
 * picks out whole lines or values. RewriteTextEntry first checks the units and translations. It
 * then either splices encoded translations into the original bytes when the charset stays the
 * same, or decodes the whole entry, substitutes the translations and encodes it in the target
 * charset. A byte-order mark is never part of a unit; it is skipped when splitting and carried
 * over or dropped when converting.
 */
#include "resource/text_file.h"

#include <algorithm>

#include "resource/charset.h"
#include "resource/lines.h"
#include "text/utf8.h"

namespace {

// U+FEFF in the charsets that have one; the others have no byte-order mark.
std::string_view BomOf(const std::string& charset) {
  if (charset == "UTF-8") return "\xEF\xBB\xBF";
  if (charset == "GB18030") return "\x84\x31\x95\x33";
  return {};
}

// Gives the mark's size only when the bytes actually begin with the charset's mark, else 0.
std::size_t BomLength(std::string_view bytes, const std::string& charset) {
  const std::string_view bom = BomOf(charset);
  return !bom.empty() && bytes.starts_with(bom) ? bom.size() : 0;
}

bool IsKeyByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-';
}

enum class LineKind { Blank, Comment, KeyValue, Other };

// `valueStart` is set for a KeyValue line: where its value begins after the '=' or ':' and the
// blanks after it. A ':' followed by '/' or '\\' starts a URL or a path, not a value.
LineKind ClassifyLine(std::string_view line, std::size_t* valueStart = nullptr) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start == line.size()) return LineKind::Blank;
  if (line[start] == '#' || line[start] == '!') return LineKind::Comment;
  // The key runs from the first non-blank byte to the first byte that is not a key byte. For "name
  // = Bob": start 0, keyEnd 4, separator 5 ('='), and valueStart becomes 7.
  const std::size_t keyEnd = std::find_if_not(line.begin() + static_cast<std::ptrdiff_t>(start), line.end(), IsKeyByte) - line.begin();
  const std::size_t separator = SkipBlanks(line, keyEnd);
  // A line with no key bytes, or with nothing after the key, cannot be a pair.
  if (keyEnd == start || separator == line.size()) return LineKind::Other;
  const char mark = line[separator];
  const bool pathAfter = separator + 1 < line.size() && (line[separator + 1] == '/' || line[separator + 1] == '\\');
  // Only the byte right after ':' is tested: "home:/x" is Other, but "a: /x" is still a pair.
  if (mark != '=' && (mark != ':' || pathAfter)) return LineKind::Other;
  if (valueStart) *valueStart = SkipBlanks(line, separator + 1);
  return LineKind::KeyValue;
}

// The byte ranges of the units, before they are decoded.
std::vector<ResourceText> FindUnits(std::string_view bytes, TextLayout layout, std::size_t bomLength) {
  std::vector<ResourceText> units;
  for (const TextLine& line : SplitLines(bytes)) {
    // Only the first line can start inside the byte-order mark, so only its text is cut past it;
    // with no mark, skip is always 0.
    const std::size_t skip = line.offset < bomLength ? bomLength : 0;
    const std::string_view text = bytes.substr(line.offset + skip, line.length - skip);
    std::size_t start = 0;
    if (layout == TextLayout::KeyValues) {
      // A line that is no key=value among those that are is still text the game may show, whole.
      const LineKind kind = ClassifyLine(text, &start);
      if (kind == LineKind::Blank || kind == LineKind::Comment) continue;
      // A line that is not a pair becomes a unit whole, from its first byte.
      if (kind == LineKind::Other) start = 0;
    }
    // Trailing blanks are left out of the unit, so a value that is empty after trimming (end <=
    // start) gives no unit.
    const std::size_t end = LengthWithoutTrailingBlanks(text);
    if (end > start) units.push_back({line.offset + skip + start, end - start, {}});
  }
  return units;
}

bool StartsLine(std::string_view bytes, std::size_t offset, std::size_t bomLength) {
  // A unit at or before the end of the mark opens the first line; any other unit opens a line only
  // when a CR or LF precedes it.
  return offset <= bomLength || bytes[offset - 1] == '\n' || bytes[offset - 1] == '\r';
}

Status CheckUnits(std::string_view bytes, std::span<const ResourceText> units, std::size_t translationCount) {
  if (translationCount != units.size()) return Error{"The translations do not match the entry's units", {}};
  std::size_t end = 0;
  for (const ResourceText& unit : units) {
    // Units must be ascending, non-overlapping and inside the bytes. Comparing against
    // `bytes.size() - unit.offset` avoids overflowing `offset + length`.
    if (unit.offset < end || unit.offset > bytes.size() || unit.length > bytes.size() - unit.offset) {
      return Error{"The units do not belong to this entry", {}};
    }
    end = unit.offset + unit.length;
  }
  return {};
}

Status CheckTranslation(const std::u16string& translation, bool startsLine) {
  if (translation.find_first_of(u"\r\n") != std::u16string::npos) {
    return Error{"The translation \"" + Utf16ToUtf8(translation) + "\" holds a line break, which a line cannot hold",
                 {}};
  }
  if (translation.empty() && startsLine) {
    return Error{"A line cannot be translated as empty: it would go blank and be no text any more", {}};
  }
  return {};
}

// Translated units replaced by their bytes in the same charset; every other byte as it was.
Result<std::string> ReplaceUnits(std::string_view bytes, std::span<const ResourceText> units,
                                 std::span<const std::optional<std::u16string>> translations,
                                 const std::string& charset) {
  std::u16string all;
  // All translations are encoded together once, so a character the charset lacks fails before any
  // output is built. That check is what lets the later per-unit `*EncodeText` go unchecked.
  for (const auto& translation : translations) all += translation.value_or(u"");
  if (Result<std::string> fits = EncodeText(all, charset); !fits) return fits.error();
  std::string out;
  out.reserve(bytes.size());
  std::size_t done = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    // An untranslated unit is skipped, so its bytes are copied along with the next gap or with the
    // tail.
    if (!translations[i]) continue;
    out.append(bytes.substr(done, units[i].offset - done));
    out += *EncodeText(*translations[i], charset);
    done = units[i].offset + units[i].length;
  }
  out.append(bytes.substr(done));
  return out;
}

// The whole entry decoded from `source`, with translated units in place, and written in `target`.
Result<std::string> ConvertEntry(std::string_view bytes, std::span<const ResourceText> units,
                                 std::span<const std::optional<std::u16string>> translations,
                                 const std::string& source, const std::string& target) {
  const std::size_t bomLength = BomLength(bytes, source);
  std::u16string text;
  std::size_t done = bomLength;
  // The loop runs one step past the last unit so that the bytes after it are decoded too; `done`
  // starts after the mark, so the mark is never decoded as text.
  for (std::size_t i = 0; i <= units.size(); ++i) {
    const std::size_t stop = i < units.size() ? units[i].offset : bytes.size();
    Result<std::u16string> between = DecodeText(bytes.substr(done, stop - done), source);
    if (!between) return between.error();
    text += *between;
    if (i == units.size()) break;
    if (translations[i]) {
      text += *translations[i];
    } else {
      Result<std::u16string> unit = DecodeText(bytes.substr(units[i].offset, units[i].length), source);
      if (!unit) return unit.error();
      text += *unit;
    }
    done = units[i].offset + units[i].length;
  }
  Result<std::string> converted = EncodeText(text, target);
  if (!converted) return converted.error();
  // A mark is written only if the source had one, and BomOf gives nothing for a target without a
  // mark, so there it is dropped.
  return (bomLength > 0 ? std::string(BomOf(target)) : std::string()) + *converted;
}

}  // namespace

TextLayout GuessLayout(std::string_view bytes) {
  // The charset is unknown here, so only a UTF-8 mark is stripped before classifying lines.
  if (bytes.starts_with(BomOf("UTF-8"))) bytes.remove_prefix(BomOf("UTF-8").size());
  std::size_t keyValues = 0, others = 0;
  for (const TextLine& line : SplitLines(bytes)) {
    switch (ClassifyLine(bytes.substr(line.offset, line.length))) {
      case LineKind::Blank:
      case LineKind::Comment: break;
      case LineKind::KeyValue: ++keyValues; break;
      case LineKind::Other: ++others; break;
    }
  }
  // Games parse their own files: a heading or a stray line among the pairs leaves them pairs.
  return keyValues > 0 && 3 * keyValues >= 2 * (keyValues + others) ? TextLayout::KeyValues : TextLayout::Lines;
}

Result<std::vector<ResourceText>> SplitTextEntry(std::string_view bytes, TextLayout layout,
                                                 const std::string& charset) {
  // The whole entry is decoded once first, so bytes invalid in the charset fail before any unit is
  // cut.
  if (Result<std::u16string> valid = DecodeText(bytes, charset); !valid) return valid.error();
  std::vector<ResourceText> units = FindUnits(bytes, layout, BomLength(bytes, charset));
  for (ResourceText& unit : units) {
    Result<std::u16string> text = DecodeText(bytes.substr(unit.offset, unit.length), charset);
    if (!text) return text.error();
    unit.text = std::move(*text);
  }
  return units;
}

Result<std::string> RewriteTextEntry(std::string_view bytes, std::span<const ResourceText> units,
                                     std::span<const std::optional<std::u16string>> translations,
                                     const std::string& source, const std::string& target) {
  // Every unit and translation is checked before anything is written, so a failure returns no
  // partial output.
  if (Status fits = CheckUnits(bytes, units, translations.size()); !fits) return fits.error();
  const std::size_t bomLength = BomLength(bytes, source);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!translations[i]) continue;
    Status allowed = CheckTranslation(*translations[i], StartsLine(bytes, units[i].offset, bomLength));
    if (!allowed) return allowed.error();
  }
  // With the same charset, the bytes are spliced and everything outside a translated unit stays
  // byte for byte.
  if (source == target) return ReplaceUnits(bytes, units, translations, target);
  return ConvertEntry(bytes, units, translations, source, target);
}
