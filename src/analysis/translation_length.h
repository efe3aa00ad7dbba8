#pragma once

#include <cstddef>
#include <string_view>

// Game screens are small and their fonts fixed: a translation much longer than its text may not
// fit where the text did. Lengths are widths in a fixed font's cells: a character takes one, a
// wide East Asian one (an ideograph, kana, a Hangul syllable, a full-width form) two, as such
// fonts draw them; so a Chinese text's translation is not taken for a long one.
std::size_t TextWidth(std::u16string_view text);

// The translation's width over the text's; 0 when either is empty.
double LengthRatio(std::u16string_view text, std::u16string_view translation);

// Over 1.5 times as wide as the text, and more than 3 cells wider: a short word has a few
// characters of room around it ("No" → "Нет", "Off" → "Выкл."), while a one-character text would
// otherwise be flagged for any two-character translation.
bool TooLong(std::u16string_view text, std::u16string_view translation);
