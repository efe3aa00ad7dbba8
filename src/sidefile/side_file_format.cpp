/*
 * Chooses how a side file's bytes and escapes are read and written. DetectEncoding picks
 * Windows-1251 or UTF-8 from the content and, for pure-ASCII files, asks DeclaredEscapes for the
 * file's format marker. WrittenEscapes ties each encoding to its escape scheme. PreviewReadBack
 * chains escaping, EncodeText, DecodeText and unescaping to show what a translation becomes.
 */
#include "sidefile/side_file_format.h"

#include <algorithm>

#include "sidefile/profile_text.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace {
// Both UTF-8 variants count here: the byte order mark changes neither how text is converted nor
// which escapes are used.
bool IsUtf8(SideFileEncoding encoding) { return encoding != SideFileEncoding::Windows1251; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

CharacterChange::Kind ChangeKind(char16_t readBack) {
  switch (readBack) {
    case u'\n': return CharacterChange::Kind::ReadAsLineBreak;
    case u'\r': return CharacterChange::Kind::ReadAsCarriageReturn;
    case u' ': return CharacterChange::Kind::ReadAsSpace;
    default: return CharacterChange::Kind::NotInCodePage;
  }
}
}  // namespace

ValueEscapes WrittenEscapes(SideFileEncoding encoding) {
  return IsUtf8(encoding) ? ValueEscapes::Backslash : ValueEscapes::Classic;
}

std::string_view EscapesName(ValueEscapes escapes) {
  return escapes == ValueEscapes::Backslash ? "backslash" : "classic";
}

ValueEscapes DeclaredEscapes(std::string_view content) {
  const auto declared = ProfileText(content, kFormatSection).value(kEscapesKey);
  const std::string_view backslash = EscapesName(ValueEscapes::Backslash);
  if (!declared) return ValueEscapes::Classic;
  // Blanks around the value are trimmed and case is ignored, so "  Backslash\t" selects backslash
  // escapes; a missing, blank or any other value gives Classic.
  const std::size_t first = declared->find_first_not_of(" \t");
  const std::size_t last = declared->find_last_not_of(" \t");
  if (first == std::string_view::npos) return ValueEscapes::Classic;
  return SameIgnoringAsciiCase(declared->substr(first, last - first + 1), backslash) ? ValueEscapes::Backslash
                                                                                      : ValueEscapes::Classic;
}

SideFileEncoding DetectEncoding(std::string_view content) {
  if (content.starts_with(kUtf8Bom)) return SideFileEncoding::Utf8WithBom;
  switch (CheckUtf8(content)) {
    case Utf8Check::MultiByte: return SideFileEncoding::Utf8;
    case Utf8Check::Ascii:
      // A pure ASCII file decodes the same in both encodings, so only the marker tells them apart;
      // WrittenEscapes gives Windows-1251 the classic escapes, so a backslash marker implies
      // UTF-8.
      return DeclaredEscapes(content) == ValueEscapes::Backslash ? SideFileEncoding::Utf8 : SideFileEncoding::Windows1251;
    case Utf8Check::Invalid: break;
  }
  return SideFileEncoding::Windows1251;
}

std::string EncodeText(std::u16string_view text, SideFileEncoding encoding) {
  return IsUtf8(encoding) ? Utf16ToUtf8(text) : Windows1251().encode(text);
}

std::optional<std::u16string> DecodeText(std::string_view bytes, SideFileEncoding encoding) {
  if (IsUtf8(encoding)) return Utf8ToUtf16(bytes);
  return Windows1251().decode(bytes);
}

ReadBack PreviewReadBack(std::u16string_view translation, SideFileEncoding encoding) {
  const ValueEscapes escapes = WrittenEscapes(encoding);
  const std::string stored = EncodeText(EscapeValue(translation, escapes), encoding);
  ReadBack back{UnescapeValue(DecodeText(stored, encoding).value_or(u""), escapes), {}};
  // Every step keeps one unit per unit where anything can change, so positions line up.
  const std::size_t common = std::min(back.text.size(), translation.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Only the read-back unit decides the kind: a typed "№" reads back as a line feed, an end "_"
    // as a space, and a unit outside Windows-1251 as "?", which falls to NotInCodePage.
    if (back.text[i] != translation[i]) back.changes.push_back({i, translation[i], ChangeKind(back.text[i])});
  }
  return back;
}
