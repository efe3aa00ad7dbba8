#pragma once

#include <cstddef>
#include <optional>
#include <set>

#include <QSize>

#include "font/bitmap_font.h"

struct CellGuess {
  Geometry geometry = Geometry::Row;
  int cellWidth = 0;
  int cellHeight = 0;
  int columns = 0;
  bool confirmed = false;  // the code pushes the cell's width and height
};

// The cells that cut `count` glyphs from an image of `size`: a row, or a grid as wide as the image
// with no empty row. Of several, one whose width and height the code pushes among `constants`,
// else the one shaped most like a letter. Nothing when no cell fits.
std::optional<CellGuess> GuessCells(QSize size, std::size_t count, const std::set<int>& constants);
