/*
 * Tests how GuessCells infers the cell layout of a bitmap-font image from its size, its glyph
 * count and integer constants found alongside it, and how BitmapFont cuts glyphs for each
 * geometry. Each table case gives its inputs, the expected geometry, cell size and column count,
 * and whether the constants confirmed the guess.
 */
#include <gtest/gtest.h>

#include "font/cell_guess.h"

namespace {
struct CellCase {
  const char* name;
  QSize image;
  std::size_t glyphs;
  std::set<int> constants;
  Geometry geometry;
  int cellWidth, cellHeight, columns;
  bool confirmed;
};

// In GridWithAPartRow, 16 columns of 8 make 128 pixels and 3 rows make 24, room for 48 cells; 40
// glyphs leave 8 cells of the last row empty. In the last case, neither 7 nor 9 cuts 240 by 8 into
// 40 cells, so the shape alone decides and the guess is unconfirmed.
const CellCase kCellCases[] = {
    {"RowOfLetterShapedCells", {240, 8}, 40, {}, Geometry::Row, 6, 8, 40, false},
    {"GridOfSquareCells", {80, 32}, 40, {}, Geometry::Grid, 8, 8, 10, false},
    // The last row of a grid may be part empty.
    {"GridWithAPartRow", {128, 24}, 40, {}, Geometry::Grid, 8, 8, 16, false},
    // 2x32 cells in a row fit too, and the shape would prefer 8x8; the code's 2 and 32 decide.
    {"TheCodesConstantsDecide", {80, 32}, 40, {2, 32, 40}, Geometry::Row, 2, 32, 40, true},
    {"ConstantsThatDoNotFitAreIgnored", {240, 8}, 40, {7, 9}, Geometry::Row, 6, 8, 40, false},
};

class CellGuessTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellGuessTest, CutsTheImageAsTheGameDoes) {
  const CellCase& expected = GetParam();
  const std::optional<CellGuess> guess = GuessCells(expected.image, expected.glyphs, expected.constants);
  ASSERT_TRUE(guess);
  EXPECT_EQ(guess->geometry, expected.geometry);
  EXPECT_EQ(guess->cellWidth, expected.cellWidth);
  EXPECT_EQ(guess->cellHeight, expected.cellHeight);
  EXPECT_EQ(guess->columns, expected.columns);
  EXPECT_EQ(guess->confirmed, expected.confirmed);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellGuessTest, testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellGuess, NothingFitsAnImageNoCellDivides) {
  // The second call shows that zero glyphs give no guess even for an image that divides well.
  EXPECT_FALSE(GuessCells({241, 7}, 40, {}));
  EXPECT_FALSE(GuessCells({240, 8}, 0, {}));
}

TEST(BitmapFontGlyph, EachGeometryCutsWhereTheGameDoes) {
  BitmapFont grid;
  grid.characters = u"ABCDEFG";
  grid.geometry = Geometry::Grid;
  grid.cellWidth = 5;
  grid.cellHeight = 7;
  grid.columns = 3;
  // Glyph 4 sits at column 4 % 3 = 1 and row 4 / 3 = 1, so it starts at (5, 7). Index 7 is past
  // the seven characters and gives an empty rectangle.
  EXPECT_EQ(grid.glyph(4), QRect(5, 7, 5, 7));
  EXPECT_TRUE(grid.glyph(7).isEmpty());

  BitmapFont table;
  table.characters = u"ABC";
  table.geometry = Geometry::WidthTable;
  table.widths = {3, 0, 4};
  table.cellHeight = 9;
  // Width-table glyphs lie side by side. Glyph 2 starts after widths 3 and 0, at x = 3, and spans
  // the full cell height.
  EXPECT_EQ(table.glyph(2), QRect(3, 0, 4, 9));
  // A glyph of no width is none: the font cannot draw B.
  EXPECT_FALSE(table.glyphOf(u'B'));
  EXPECT_EQ(table.drawable(), u"AC");
}
}  // namespace
