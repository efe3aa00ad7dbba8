/*
 * Locates each glyph of a BitmapFont in its image and words the font's layout and map for
 * listings. glyphOf and drawable both rely on glyph giving an empty rectangle to leave out
 * characters with nothing to draw.
 */
#include "font/bitmap_font.h"

#include <numeric>

QRect BitmapFont::glyph(std::size_t index) const {
  if (index >= characters.size()) return {};
  switch (geometry) {
    // Row: glyph 3 of 6x8 cells is at (18, 0), 6 by 8.
    case Geometry::Row: return {static_cast<int>(index) * cellWidth, 0, cellWidth, cellHeight};
    case Geometry::Grid: {
      // A column count below 1 is taken as 1 so the division cannot be by zero. Glyph 17 of 8x8
      // cells in 16 columns is at (8, 8).
      const int i = static_cast<int>(index), perRow = std::max(columns, 1);
      return {i % perRow * cellWidth, i / perRow * cellHeight, cellWidth, cellHeight};
    }
    case Geometry::WidthTable: {
      // Characters past the end of a short width table have no glyph.
      if (index >= widths.size()) return {};
      const auto before = widths.begin() + static_cast<std::ptrdiff_t>(index);
      // x is the sum of the widths before the glyph: with widths {5, 6, 4}, glyph 2 starts at 11
      // and is 4 wide. A width of 0 gives an empty rectangle.
      return {std::accumulate(widths.begin(), before, 0), 0, *before, cellHeight};
    }
  }
  return {};
}

std::optional<std::size_t> BitmapFont::glyphOf(char16_t c) const {
  const std::size_t at = characters.find(c);
  // find takes the first position, so a character the map lists twice draws with its first glyph.
  if (at == std::u16string::npos || glyph(at).isEmpty()) return std::nullopt;
  return at;
}

std::u16string BitmapFont::drawable() const {
  std::u16string has;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (!glyph(i).isEmpty()) has += characters[i];
  }
  return has;
}

std::string BitmapFont::describeGeometry() const {
  const std::string cell = std::to_string(cellWidth) + "x" + std::to_string(cellHeight);
  switch (geometry) {
    case Geometry::Row: return cell + " cells in a row";
    case Geometry::Grid: return cell + " cells, " + std::to_string(columns) + " columns";
    case Geometry::WidthTable:
      return "widths from " + std::string(widthsPlace == WidthsPlace::ClassArray ? "an array of " : "") + widthsEntry +
             (widthsPlace == WidthsPlace::Resource ? " at " + std::to_string(widthsOffset) : "") + ", " +
             std::to_string(cellHeight) + " high";
  }
  return cell;
}

std::string BitmapFont::describeMap() const {
  switch (mapForm) {
    case MapForm::ClassLiteral: return "literal of " + mapEntry;
    case MapForm::ResourceString: return "string of " + mapEntry + " at " + std::to_string(mapOffset);
    case MapForm::Range: return "range of " + mapEntry + " at " + std::to_string(mapOffset);
  }
  return mapEntry;
}

const char* MapFormName(MapForm form) {
  switch (form) {
    case MapForm::ClassLiteral: return "literal";
    case MapForm::ResourceString: return "string";
    case MapForm::Range: return "range";
  }
  return "";
}

const char* GeometryName(Geometry geometry) {
  switch (geometry) {
    case Geometry::Row: return "row";
    case Geometry::Grid: return "grid";
    case Geometry::WidthTable: return "widths";
  }
  return "";
}
