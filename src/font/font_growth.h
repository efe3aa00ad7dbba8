#pragma once

#include <string>

#include <QImage>
#include <QString>

#include "base/result.h"
#include "font/bitmap_font.h"

struct GrowOptions {
  std::u16string characters = {};  // those to add; any the font already draws are passed over
  QString fontFile = {};      // a TrueType or OpenType file to draw them from; else a sans with Cyrillic
  int pixelSize = 0;          // 0: as large as the glyphs' height allows
  bool lookAlike = false;     // copy the font's own Latin glyph for a look-alike letter (А from A)
};

struct GrownFont {
  BitmapFont font;  // the map and widths grown
  QImage image;     // the glyphs, the new ones where the game's arithmetic cuts them
  std::u16string added;
};

// Adds glyphs for `options.characters` to `font`, cut from `image`: each drawn with a system font
// at the glyphs' height, in the ink of the glyphs already there, crisp where they are and smooth
// where they are, and put where the game's geometry will cut it (a new cell after the last, a new
// row of a grid, a new width at the end of the table or in its place in a range). Refuses a font
// whose glyph count the code fixes, and a character below a range's first. Needs a QGuiApplication.
Result<GrownFont> GrowFont(const BitmapFont& font, const QImage& image, const GrowOptions& options);

// The Latin letter that looks like `c` (A for А), or 0.
char16_t LatinLookAlike(char16_t c);
