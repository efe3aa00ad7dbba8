#pragma once

#include <string>
#include <string_view>

// How a translation is kept to one line of the side file, and its end blanks kept.
enum class ValueEscapes {
  // Carriage returns as "~", line feeds as "№" (the byte 185 in Windows-1251), one space at each
  // end as "_". A "~", "№" or end "_" typed by the user is stored as it is and so reads back
  // converted; existing side files rely on that.
  Classic,
  // "\r", "\n", "\t", "\\", "\s" for a space at either end, "\uXXXX" for a surrogate without its
  // pair (which UTF-8 cannot hold). Any other backslash is read as itself. Lossless.
  Backslash,
};

std::u16string EscapeValue(std::u16string_view translation, ValueEscapes escapes);
std::u16string UnescapeValue(std::u16string_view stored, ValueEscapes escapes);
