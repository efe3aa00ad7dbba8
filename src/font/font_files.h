#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "font/bitmap_font.h"

// Fonts kept in resources in the layouts games share.

// The size of the PNG image at the start of `bytes`; nothing when they hold none.
std::optional<QSize> PngSize(std::span<const uint8_t> bytes);

// A font file as a widely used game framework writes it: a version byte, the map as
// DataOutput.writeUTF writes it, one width byte per character, then the glyphs' PNG to the end.
// The font it holds, its image in the same entry; nothing when `bytes` are not one.
std::optional<BitmapFont> ReadFontFile(const std::string& entry, std::span<const uint8_t> bytes);
// The file again with `font`'s map and widths and `png` as its image; `bytes` give its version.
Result<std::vector<uint8_t>> WriteFontFile(const BitmapFont& font, std::span<const uint8_t> bytes,
                                           std::span<const uint8_t> png);

// A range font packed among other data: the first and the last character as DataOutput.writeChar
// writes them, then a width byte for each character between; its glyphs side by side in an image
// as wide as the widths add up to. `imageWidths` are the widths of the game's images: a range
// whose widths add up to none of them is not a font. The fonts `bytes` hold, without their image.
std::vector<BitmapFont> FindRangeFonts(const std::string& entry, std::span<const uint8_t> bytes,
                                       std::span<const int> imageWidths);
// `bytes` with the range and the widths of `font` in place of those at its offset; what follows
// moves with the table's end.
Result<std::vector<uint8_t>> WriteRangeFont(const BitmapFont& font, std::span<const uint8_t> bytes);
