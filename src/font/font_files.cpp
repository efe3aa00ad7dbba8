/*
 * Reads and writes two binary font layouts and finds the size of a PNG from its header. A font
 * file is one leading byte, a big-endian two-byte length, a modified UTF-8 map, one width byte per
 * character, then the PNG. A range font is a big-endian first and last character followed by one
 * width byte per character, and can sit at any offset of a resource. The writers rebuild those
 * bytes from a BitmapFont's characters and widths, keeping whatever bytes surround them.
 */
#include "font/font_files.h"

#include <algorithm>
#include <numeric>

#include "text/modified_utf8.h"

namespace {
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Fewer characters than this make a score's digits, not a font for texts.
constexpr std::size_t kFontFileCharacters = 10;
constexpr std::size_t kRangeCharacters = 20;
constexpr std::size_t kMaxRangeCharacters = 4096;
constexpr int kMaxGlyphWidth = 64;

bool StartsWithPng(std::span<const uint8_t> bytes) {
  // Compares the first eight bytes with the PNG signature.
  return bytes.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

uint16_t ReadU2(std::span<const uint8_t> bytes, std::size_t at) {
  // Big-endian: bytes 0x01 0x2C read as 300.
  return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void AppendU2(std::vector<uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

Result<std::vector<uint8_t>> WidthBytes(const BitmapFont& font) {
  std::vector<uint8_t> out;
  for (const int width : font.widths) {
    // Each width is written as one byte, so a width outside 0 to 255 fails the write.
    if (width < 0 || width > 255) return Error{"A glyph of " + font.mapEntry + " is wider than a byte can say.", {}};
    out.push_back(static_cast<uint8_t>(width));
  }
  return out;
}
}  // namespace

// The header chunk alone says the size: nothing is decoded, and a picture that only starts like a
// PNG is told nothing about.
std::optional<QSize> PngSize(std::span<const uint8_t> bytes) {
  constexpr std::size_t kHeaderEnd = 24;
  constexpr uint8_t kHeaderType[] = {'I', 'H', 'D', 'R'};
  // After the 8-byte signature and the 4-byte chunk length, the type at 12 must be IHDR. Width
  // sits at 16 and height at 20, both big-endian, so 24 bytes are needed.
  if (!StartsWithPng(bytes) || bytes.size() < kHeaderEnd ||
      !std::equal(std::begin(kHeaderType), std::end(kHeaderType), bytes.begin() + 12)) {
    return std::nullopt;
  }
  const auto u4 = [&](std::size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  const uint32_t width = u4(16), height = u4(20);
  // PNG allows 2^31 - 1; a glyph image is far smaller than the int a QImage side is.
  if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF) return std::nullopt;
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

std::optional<BitmapFont> ReadFontFile(const std::string& entry, std::span<const uint8_t> bytes) {
  if (bytes.size() < 3) return std::nullopt;
  // Byte 0 is skipped; the map's byte length is at 1 and 2 and the map starts at 3. A length of 30
  // puts the widths at 33.
  const std::size_t length = ReadU2(bytes, 1), widthsAt = 3 + length;
  if (widthsAt > bytes.size()) return std::nullopt;
  std::optional<std::u16string> map = DecodeModifiedUtf8(bytes.subspan(3, length));
  if (!map || map->size() < kFontFileCharacters) return std::nullopt;
  // There is one width byte per decoded character, not per byte of the map: 30 map bytes decoding
  // to 20 characters put the image at 33 + 20 = 53.
  const std::size_t imageAt = widthsAt + map->size();
  if (imageAt > bytes.size()) return std::nullopt;
  const std::optional<QSize> size = PngSize(bytes.subspan(imageAt));
  if (!size) return std::nullopt;
  BitmapFont font;
  font.mapForm = MapForm::ResourceString;
  font.mapEntry = entry;
  font.mapOffset = 1;
  font.characters = std::move(*map);
  font.imageEntry = entry;
  font.imageOffset = imageAt;
  font.imageWidth = size->width();
  font.imageHeight = size->height();
  font.geometry = Geometry::WidthTable;
  font.cellHeight = size->height();
  font.widths.assign(bytes.begin() + static_cast<std::ptrdiff_t>(widthsAt), bytes.begin() + static_cast<std::ptrdiff_t>(imageAt));
  font.widthsPlace = WidthsPlace::Resource;
  font.widthsEntry = entry;
  font.widthsOffset = widthsAt;
  font.foundBy = "font file layout";
  // The widths must fit the image, or this is some other file that happens to start alike.
  if (std::accumulate(font.widths.begin(), font.widths.end(), 0) > font.imageWidth) return std::nullopt;
  return font;
}

Result<std::vector<uint8_t>> WriteFontFile(const BitmapFont& font, std::span<const uint8_t> bytes,
                                           std::span<const uint8_t> png) {
  if (bytes.empty()) return Error{"The font file " + font.mapEntry + " is empty.", {}};
  const std::string map = EncodeModifiedUtf8(font.characters);
  if (map.size() > 0xFFFF) return Error{"The map of " + font.mapEntry + " is too long to write.", {}};
  Result<std::vector<uint8_t>> widths = WidthBytes(font);
  if (!widths) return widths.error();
  // The old file's first byte is kept as it was; only the map, the widths and the image are
  // written anew.
  std::vector<uint8_t> out{bytes.front()};
  // The length is the encoded map's byte length, matching what ReadFontFile reads at offset 1.
  AppendU2(out, map.size());
  out.insert(out.end(), map.begin(), map.end());
  out.insert(out.end(), widths->begin(), widths->end());
  out.insert(out.end(), png.begin(), png.end());
  return out;
}

std::vector<BitmapFont> FindRangeFonts(const std::string& entry, std::span<const uint8_t> bytes,
                                       std::span<const int> imageWidths) {
  std::vector<BitmapFont> found;
  if (imageWidths.empty()) return found;
  // Every byte offset is a candidate start of a range.
  for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
    const char16_t first = ReadU2(bytes, at), last = ReadU2(bytes, at + 2);
    // A first character below 0x20, or a last one before it, is no range.
    if (first < 0x20 || last < first) continue;
    const std::size_t count = static_cast<std::size_t>(last - first) + 1;
    if (count < kRangeCharacters || count > kMaxRangeCharacters || at + 4 + count > bytes.size()) continue;
    const std::span<const uint8_t> table = bytes.subspan(at + 4, count);
    if (std::any_of(table.begin(), table.end(), [](uint8_t w) { return w > kMaxGlyphWidth; })) continue;
    const int sum = std::accumulate(table.begin(), table.end(), 0);
    // At least kRangeCharacters glyphs must have width, and the widths must add up to the width of
    // one of the given images.
    if (std::count_if(table.begin(), table.end(), [](uint8_t w) { return w > 0; }) < static_cast<std::ptrdiff_t>(kRangeCharacters) ||
        std::find(imageWidths.begin(), imageWidths.end(), sum) == imageWidths.end()) {
      continue;
    }
    BitmapFont font;
    font.mapForm = MapForm::Range;
    font.mapEntry = entry;
    font.mapOffset = at;
    // The loop breaks on `last` rather than testing c <= last, since char16_t wraps: with a last
    // of 0xFFFF that test would never fail.
    for (char16_t c = first;; ++c) {
      font.characters += c;
      if (c == last) break;
    }
    font.geometry = Geometry::WidthTable;
    font.widths.assign(table.begin(), table.end());
    font.widthsPlace = WidthsPlace::Resource;
    font.widthsEntry = entry;
    font.widthsOffset = at + 4;
    font.imageWidth = sum;
    font.foundBy = "range and widths packed in " + entry;
    found.push_back(std::move(font));
    // Together with the loop's increment, the scan resumes just after the width table, so ranges
    // never overlap.
    at += 3 + count;
  }
  return found;
}

Result<std::vector<uint8_t>> WriteRangeFont(const BitmapFont& font, std::span<const uint8_t> bytes) {
  const std::size_t at = font.mapOffset;
  if (at + 4 > bytes.size() || font.characters.empty()) return Error{"The range font of " + font.mapEntry + " is not where it was.", {}};
  // The old extent is counted from the range now in the bytes, not from the font's characters, so
  // the whole old table is replaced. A range 0x20 to 0x7E gives 95 and replaces 4 + 95 bytes.
  const std::size_t count = static_cast<std::size_t>(ReadU2(bytes, at + 2) - ReadU2(bytes, at)) + 1;
  if (at + 4 + count > bytes.size()) return Error{"The range font of " + font.mapEntry + " is not where it was.", {}};
  Result<std::vector<uint8_t>> widths = WidthBytes(font);
  if (!widths) return widths.error();
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  // Only the first and last characters are written; the characters between are implied by the
  // range.
  AppendU2(out, font.characters.front());
  AppendU2(out, font.characters.back());
  out.insert(out.end(), widths->begin(), widths->end());
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + count), bytes.end());
  return out;
}
