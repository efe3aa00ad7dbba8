#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sidefile/value_escape.h"

// The encoding a side file was read in, and is written back in. New side files are Windows-1251.
enum class SideFileEncoding { Windows1251, Utf8, Utf8WithBom };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// How values are escaped in a side file written in `encoding`: Windows-1251 files keep the classic
// escapes, which every existing side file uses; UTF-8 files get backslash escapes, so that no
// character the user types changes on its way through the file.
ValueEscapes WrittenEscapes(SideFileEncoding encoding);

// The escapes a side file's content (without its byte order mark) declares: backslash escapes
// when its section "format" has "escapes=backslash", else the classic ones.
ValueEscapes DeclaredEscapes(std::string_view content);

// The marker that `DeclaredEscapes` reads: section, key and the value for each scheme.
inline constexpr std::string_view kFormatSection = "format";
inline constexpr std::string_view kEscapesKey = "escapes";
std::string_view EscapesName(ValueEscapes escapes);

// The encoding of a side file's whole content: UTF-8 with a byte order mark when it starts with
// one; UTF-8 when it is well-formed UTF-8 and either has a character of more than one byte or
// declares backslash escapes (which only UTF-8 files get); Windows-1251 otherwise, as every byte
// sequence is valid Windows-1251 and a pure ASCII file reads the same either way.
SideFileEncoding DetectEncoding(std::string_view content);

// Text in the side file's bytes and back. Decoding UTF-8 is strict: nothing for malformed bytes.
std::string EncodeText(std::u16string_view text, SideFileEncoding encoding);
std::optional<std::u16string> DecodeText(std::string_view bytes, SideFileEncoding encoding);

// A character of a translation that will not read back from the side file as it was typed.
struct CharacterChange {
  enum class Kind {
    NotInCodePage,        // the code page lacks it: reads back as "?"
    ReadAsLineBreak,      // "№", the classic escape of a line feed
    ReadAsCarriageReturn, // "~"
    ReadAsSpace,          // "_" at either end
  };
  std::size_t position;   // in the translation, in UTF-16 units
  char16_t typed;
  Kind kind;
};

// What a translation becomes once written to a side file in `encoding` and read back, and which
// characters change on the way. Nothing changes in a UTF-8 side file.
struct ReadBack {
  std::u16string text;
  std::vector<CharacterChange> changes;
};
ReadBack PreviewReadBack(std::u16string_view translation, SideFileEncoding encoding);
