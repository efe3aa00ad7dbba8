#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

// Charsets of text resources, as iconv names them ("ISO-8859-1", "UTF-8", "GBK"). Only charsets
// whose line ends, '=', '#' and ASCII letters are the ASCII bytes are handled: a resource is split
// into units by those bytes before it is decoded.

// The iconv name of a charset as a Java program names it ("ISO8859_1", "UTF8", "Cp1252", "SJIS",
// "gb2312"); nothing for a name Java does not know or a charset that is not ASCII-compatible
// (UTF-16 and its kin).
std::optional<std::string> CharsetFromJavaName(std::string_view javaName);

// The bytes as text; fails with a message naming the charset when they are not valid in it.
Result<std::u16string> DecodeText(std::string_view bytes, const std::string& charset);
// The text in `charset`; fails with a message that names the characters it lacks ("ISO-8859-1 has
// no Д, Ж").
Result<std::string> EncodeText(std::u16string_view text, const std::string& charset);
// The characters of `text` that `charset` cannot hold, each once, in order of appearance.
std::u16string CharactersMissingFrom(std::u16string_view text, const std::string& charset);

// What a detector makes of bytes no program names a charset for.
struct CharsetGuess {
  std::string charset;  // an iconv name; "ASCII" bytes are reported as "UTF-8"
  bool sure = false;    // false: the bytes are offered as unknown, with this guess shown
};
CharsetGuess DetectCharset(std::string_view bytes);
