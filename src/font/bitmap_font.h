#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QRect>

// A font the game draws from an image of glyphs: which glyph is which character (the map), the
// image the glyphs are cut from, and how the game cuts them (the geometry).

// Where the map is.
enum class MapForm : uint8_t {
  ClassLiteral,    // a string literal of a class
  ResourceString,  // a string a resource holds as DataOutput.writeUTF writes it
  Range,           // a first and a last character in a resource: every code between, in order
};

// How glyph i is cut from the image.
enum class Geometry : uint8_t {
  Row,         // fixed cells side by side, one row
  Grid,        // fixed cells, row by row, as many columns as the image is wide
  WidthTable,  // one row, each glyph as wide as its entry of a table, side by side
};

// Where a width table is.
enum class WidthsPlace : uint8_t {
  None,
  Resource,    // bytes of a resource, one per glyph
  ClassArray,  // an array the code of a class fills, element by element
};

struct BitmapFont {
  MapForm mapForm = MapForm::ClassLiteral;
  std::string mapEntry;        // the class or resource that holds the map
  int32_t stringIndex = 0;     // a class literal's String entry
  std::size_t mapOffset = 0;   // in a resource: where the string or the range starts
  std::u16string characters;   // glyph i draws characters[i]

  std::string imageEntry;
  std::size_t imageOffset = 0;  // where the PNG starts in its entry: a font file holds its own image
  int imageWidth = 0;
  int imageHeight = 0;

  Geometry geometry = Geometry::Row;
  int cellWidth = 0;   // Row and Grid
  int cellHeight = 0;  // every form: the glyphs' height
  int columns = 0;     // Grid
  std::vector<int> widths;  // WidthTable: one per glyph
  WidthsPlace widthsPlace = WidthsPlace::None;
  std::string widthsEntry;
  std::size_t widthsOffset = 0;

  std::string foundBy;   // how the font was found, for the user: "drawRegion in a.class"
  bool guessed = false;  // the geometry was guessed from the image's size and the map's length

  // Where glyph `index` is in the image; an empty rectangle for a glyph of no width.
  QRect glyph(std::size_t index) const;
  // The glyph of `c`, if the font has one that draws.
  std::optional<std::size_t> glyphOf(char16_t c) const;
  // The characters that have a glyph to draw, in the map's order.
  std::u16string drawable() const;
  // "6x8 cells in a row", "8x8 cells, 16 columns", "widths from a table, 10 high".
  std::string describeGeometry() const;
  // "literal of a.class", "font.bin (at 1)".
  std::string describeMap() const;
};

// The names the listings use.
const char* MapFormName(MapForm form);
const char* GeometryName(Geometry geometry);
