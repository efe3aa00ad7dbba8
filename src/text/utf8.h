#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Standard UTF-8, as text editors and terminals use it.

// Appends the one to four bytes of a code point; a surrogate code point takes the three-byte form.
void AppendUtf8(std::string& out, char32_t point);

// Surrogate pairs are joined into one code point. A lone surrogate keeps its three-byte form so
// that no unit is lost on the way to a terminal, although the result is then no valid UTF-8:
// whoever needs a file that reads back strictly escapes lone surrogates first.
std::string Utf16ToUtf8(std::u16string_view units);

// Strict: nothing when the bytes are not well-formed UTF-8 (a stray continuation byte, a cut or
// overlong sequence, an encoded surrogate, a point above U+10FFFF).
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);

// Where the first byte that does not belong to well-formed UTF-8 stands, or npos when all do.
std::size_t FindInvalidUtf8(std::string_view bytes);

enum class Utf8Check { Invalid, Ascii, MultiByte };
// Whether the bytes are well-formed UTF-8 (as Utf8ToUtf16 decides), and if so whether any
// character takes more than one byte. Allocates nothing.
Utf8Check CheckUtf8(std::string_view bytes);
