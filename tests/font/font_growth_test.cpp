/*
 * Tests GrowFont, which adds glyphs for new characters to a bitmap font and returns the enlarged
 * image, the updated font and the characters actually added. Synthetic sheets give each glyph a
 * full-height left column in one ink and a top row whose length grows with its index. That lets a
 * pixel count separate exact ink, transparency and blended colours. Cases cover rows and grids of
 * cells, crisp and smooth edges, look-alike copying, gaps in a range font and widths fixed in
 * class code. Each drawing test first makes sure a GUI application exists.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "font/font_growth.h"

namespace {
// Drawing text needs a GUI application; the tests run on the offscreen platform.
void NeedApplication() {
  // The statics keep argc and argv alive as long as the application, which Qt requires, and build
  // the application only once for all tests.
  static int argc = 1;
  static char name[] = "font_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

const QRgb kInk = qRgba(0xcc, 0x10, 0x10, 0xff);

// Glyph i of a cell font: its left column and i + 1 pixels of its top row in ink.
QImage CellSheet(int columns, int rows, int width, int height, int glyphs, int alpha = 0xff) {
  QImage image(columns * width, rows * height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int i = 0; i < glyphs; ++i) {
    // Cell i lies at column i % columns and row i / columns.
    const int x = i % columns * width, y = i / columns * height;
    for (int k = 0; k < height; ++k) image.setPixel(x, y + k, kInk);
    // The top row stops before the cell width, so it never spills into the next cell. Only this
    // row takes the given alpha; the left column is always full ink.
    for (int k = 1; k <= i + 1 && k < width; ++k) image.setPixel(x + k, y, qRgba(0xcc, 0x10, 0x10, alpha));
  }
  return image;
}

BitmapFont CellFont(Geometry geometry, std::u16string characters, int width, int height, int columns) {
  BitmapFont font;
  font.characters = std::move(characters);
  font.geometry = geometry;
  font.cellWidth = width;
  font.cellHeight = height;
  font.columns = columns;
  return font;
}

struct Pixels {
  int ink = 0, clear = 0, other = 0;
};

// Counts the pixels in box, edges included, since QRect's right and bottom are its last pixels
// inside.
Pixels Count(const QImage& image, QRect box) {
  Pixels pixels;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == kInk) {
        ++pixels.ink;
      } else if (qAlpha(pixel) == 0) {
        ++pixels.clear;
      } else {
        ++pixels.other;
      }
    }
  }
  return pixels;
}

TEST(GrowFont, ARowGainsCellsInTheInkOfItsGlyphsAndCrispAsThey) {
  NeedApplication();
  const QImage sheet = CellSheet(3, 1, 7, 10, 3);
  const BitmapFont font = CellFont(Geometry::Row, u"ABC", 7, 10, 0);
  // B is already in the font and Ж is given twice, so only Ж and Я are added, once each, in the
  // order first seen.
  const Result<GrownFont> grown = GrowFont(font, sheet, {.characters = u"ЖBЯЖ"});
  ASSERT_TRUE(grown) << grown.error().describe();
  EXPECT_EQ(grown->added, u"ЖЯ");
  EXPECT_EQ(grown->font.characters, u"ABCЖЯ");
  // Five cells of 7 make 35 pixels, and the first 21 must still be the original sheet.
  ASSERT_EQ(grown->image.size(), QSize(35, 10));
  EXPECT_EQ(grown->image.copy(0, 0, 21, 10), sheet);
  for (const std::size_t glyph : {3u, 4u}) {
    const Pixels pixels = Count(grown->image, grown->font.glyph(glyph));
    // New glyphs must use only the sheet's exact ink and transparency, like the crisp originals,
    // and the two must differ.
    EXPECT_GT(pixels.ink, 4);
    EXPECT_EQ(pixels.other, 0);
  }
  EXPECT_NE(grown->image.copy(grown->font.glyph(3)), grown->image.copy(grown->font.glyph(4)));
}

TEST(GrowFont, GlyphsWithSmoothEdgesGetSmoothOnes) {
  NeedApplication();
  const BitmapFont font = CellFont(Geometry::Row, u"AB", 9, 12, 0);
  // A top row at alpha 0x80 gives the font soft edges, so the new glyph must contain some blended
  // pixels.
  const Result<GrownFont> grown = GrowFont(font, CellSheet(2, 1, 9, 12, 2, 0x80), {.characters = u"Ж"});
  ASSERT_TRUE(grown);
  EXPECT_GT(Count(grown->image, grown->font.glyph(2)).other, 0);
}

TEST(GrowFont, AGridGainsARowAndKeepsItsColumns) {
  NeedApplication();
  const BitmapFont font = CellFont(Geometry::Grid, u"ABCD", 8, 8, 2);
  const Result<GrownFont> grown = GrowFont(font, CellSheet(2, 2, 8, 8, 4), {.characters = u"Д"});
  ASSERT_TRUE(grown);
  // Four 8 by 8 cells in 2 columns fill 16 by 16; a fifth starts a third row, making the image 24
  // high, at (0, 16).
  EXPECT_EQ(grown->image.size(), QSize(16, 24));
  EXPECT_EQ(grown->font.glyph(4), QRect(0, 16, 8, 8));
  EXPECT_GT(Count(grown->image, grown->font.glyph(4)).ink, 4);
}

TEST(GrowFont, ALookAlikeCopiesTheFontsOwnGlyph) {
  NeedApplication();
  const QImage sheet = CellSheet(3, 1, 6, 8, 3);
  const BitmapFont font = CellFont(Geometry::Row, u"ABC", 6, 8, 0);
  // With lookAlike set, В takes a copy of glyph 1, B's, pixel for pixel, while Ж is drawn anew.
  const Result<GrownFont> grown = GrowFont(font, sheet, {.characters = u"ВЖ", .lookAlike = true});
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown->image.copy(grown->font.glyph(3)), sheet.copy(font.glyph(1)));
  EXPECT_NE(grown->image.copy(grown->font.glyph(4)), sheet.copy(font.glyph(1)));
}

// A range font from ! to $ in which # has width 0, a gap without a glyph.
BitmapFont RangeFont() {
  BitmapFont font;
  font.mapForm = MapForm::Range;
  font.mapEntry = "data.bin";
  font.characters = u"!\"#$";
  font.geometry = Geometry::WidthTable;
  font.widths = {3, 3, 0, 3};
  font.cellHeight = 9;
  return font;
}

// Lays the glyphs side by side and inks the first pixel of each non-empty one, so a glyph's start
// can be found after the strip changes.
QImage StripOf(const std::vector<int>& widths, int height) {
  int width = 0;
  for (const int each : widths) width += each;
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  int x = 0;
  for (const int each : widths) {
    if (each > 0) image.setPixel(x, 0, kInk);
    x += each;
  }
  return image;
}

// A character in a gap of the range takes its place in the strip: the glyphs after it move along.
TEST(GrowFont, ARangeFillsAGapAndGrowsUpwards) {
  NeedApplication();
  const BitmapFont font = RangeFont();
  // The # fills the gap at index 2. The ' lies past $, so % and & are added between them with
  // width 0 to keep the range unbroken.
  const Result<GrownFont> grown = GrowFont(font, StripOf(font.widths, 9), {.characters = u"'#"});
  ASSERT_TRUE(grown) << grown.error().describe();
  const BitmapFont& after = grown->font;
  EXPECT_EQ(after.characters, u"!\"#$%&'");
  ASSERT_EQ(after.widths.size(), 7u);
  EXPECT_GT(after.widths[2], 0);
  EXPECT_EQ(after.widths[4], 0);
  // $ now starts after ! and " (3 + 3) plus the new width of #, and its ink marker moved with it.
  EXPECT_EQ(after.glyph(3).x(), 6 + after.widths[2]);
  EXPECT_EQ(grown->image.pixel(after.glyph(3).x(), 0), kInk);
  // The strip grows from its old 9 pixels by the widths of # and ' only, since % and & have width
  // 0.
  EXPECT_EQ(grown->image.width(), 9 + after.widths[2] + after.widths[6]);

  // A space, one below the range's first character, is accepted with nothing added, while 0x1f
  // makes the growth fail.
  const Result<GrownFont> below = GrowFont(font, StripOf(font.widths, 9), {.characters = u" "});
  EXPECT_TRUE(below && below->added.empty());
  EXPECT_FALSE(GrowFont(font, StripOf(font.widths, 9), {.characters = u"\x1f"}));
}

TEST(GrowFont, WidthsTheCodeFixesAreRefused) {
  BitmapFont font = RangeFont();
  // With the widths held in an array in class code, GrowFont must fail, and its message must name
  // the class entry.
  font.mapForm = MapForm::ClassLiteral;
  font.widthsPlace = WidthsPlace::ClassArray;
  font.widthsEntry = "c.class";
  const Result<GrownFont> grown = GrowFont(font, StripOf(font.widths, 9), {.characters = u"Ж"});
  ASSERT_FALSE(grown);
  EXPECT_NE(grown.error().message.find("code of c.class"), std::string::npos) << grown.error().message;
}
}  // namespace
