/*
 * Adds glyphs to a bitmap font by drawing them into the font's image with a default or supplied
 * font. GrowFont first refuses fonts whose widths are a class array. It then collects the missing
 * characters and measures the existing glyphs' median top and baseline rows (LetteringOf) and
 * their most common opaque colour (InkOf). From these it sizes a drawing font so its capitals fit
 * that height. A GlyphPainter built from those draws each character, and AddAt puts it where the
 * font's geometry cuts it: a range font opens new columns at the glyph's place, other fonts append
 * a cell or width and grow the image to hold it. The image stays ARGB32 throughout because InkOf
 * and Binarise read scanlines as QRgb.
 */
#include "font/font_growth.h"

#include <algorithm>
#include <map>
#include <numeric>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace {
// Capitals without accents or descenders: the height new glyphs are sized by.
constexpr char16_t kSizingLetters[] = u"НЖW";
// Smallest pixel size the drawing font is shrunk to; also the floor for a size derived from the
// capital height.
constexpr int kMinPixelSize = 4;

// What the glyphs already there are drawn in.
struct Ink {
  // Kept when the image has no fully opaque pixel.
  QColor color = Qt::black;
  bool binary = true;  // every pixel fully opaque or fully clear
};

// The image must be ARGB32, since each scanline is read as QRgb values.
Ink InkOf(const QImage& image) {
  std::map<QRgb, int> counts;
  bool binary = true;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(line[x]);
      // One partly transparent pixel is enough to make the ink smooth.
      if (alpha != 0 && alpha != 255) binary = false;
      // Only fully opaque pixels vote for the colour.
      if (alpha == 255) ++counts[line[x]];
    }
  }
  Ink ink;
  ink.binary = binary;
  // The colour with most pixels wins; on a tie the map's order keeps the lowest QRgb value.
  const auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  if (most != counts.end()) ink.color = QColor::fromRgba(most->first);
  return ink;
}

// Where the glyphs already there stand in their cells: the row most of their tops reach and the
// row most of them stand on. The whole cell when none has ink.
struct Lettering {
  int top = 0;
  int baseline = 0;  // the lowest row of a capital
};

Lettering LetteringOf(const BitmapFont& font, const QImage& image) {
  std::vector<int> tops, bottoms;
  for (std::size_t i = 0; i < font.characters.size(); ++i) {
    // Cells are clipped to the image, so a cell past its edge reads no pixels.
    const QRect cell = font.glyph(i) & image.rect();
    int top = -1, bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        // Ink starts at alpha 128; after the first ink in a row the rest of that row is skipped,
        // because only whether the row has ink matters.
        if (qAlpha(image.pixel(x, y)) < 128) continue;
        if (top < 0) top = y - cell.top();
        bottom = y - cell.top();
        break;
      }
    }
    // Glyphs without ink, such as a space, do not vote.
    if (top < 0) continue;
    tops.push_back(top);
    bottoms.push_back(bottom);
  }
  if (tops.empty()) return {0, font.cellHeight - 1};
  const auto middle = [](std::vector<int>& rows) {
    // nth_element picks the median, the upper one for an even count: tops {1,2,2,5} give 2.
    std::nth_element(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2), rows.end());
    return rows[rows.size() / 2];
  };
  return {middle(tops), middle(bottoms)};
}

Result<QFont> DrawingFont(const GrowOptions& options, int capitalHeight) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // A supplied font file replaces the default family; a file Qt cannot load is an error, not a
  // silent fallback.
  if (!options.fontFile.isEmpty()) {
    const int id = QFontDatabase::addApplicationFont(options.fontFile);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return Error{"The font file cannot be read as a font.", options.fontFile.toStdString()};
    font = QFont(families.front());
  }
  font.setStyleStrategy(QFont::NoAntialias);
  const QString sizing = QString::fromUtf16(kSizingLetters);
  // With no fixed pixel size the search starts at twice the capital height, 14 for a height of 7,
  // and steps down until the tight height of the sizing letters fits. Nothing below kMinPixelSize
  // is tested, and the search ends there if no larger size fits.
  int size = options.pixelSize > 0 ? options.pixelSize : std::max(kMinPixelSize, capitalHeight * 2);
  for (; options.pixelSize == 0 && size > kMinPixelSize; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).tightBoundingRect(sizing).height() <= capitalHeight) break;
  }
  // Set again because the loop never sets kMinPixelSize itself, and a fixed size skips the loop.
  font.setPixelSize(size);
  return font;
}

class GlyphPainter {
public:
  GlyphPainter(QFont font, Ink ink, int height, Lettering lettering)
      : font(std::move(font)), ink(ink), height(height), metrics(this->font), baseline(lettering.baseline + 1) {
    // Smooth existing glyphs get antialiased new ones.
    if (!ink.binary) this->font.setStyleStrategy(QFont::PreferAntialias);
  }

  // At least one column, so a character without an advance still gets a glyph of width 1.
  int advance(char16_t c) const { return std::max(1, metrics.horizontalAdvance(QChar(c))); }

  QImage draw(char16_t c, int width) const {
    QImage glyph(width, height, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setFont(font);
    painter.setPen(ink.color);
    // Centred on `width`; a narrower cell gives a negative x, and the overflow on both sides is
    // clipped.
    const int x = (width - metrics.horizontalAdvance(QChar(c))) / 2;
    painter.drawText(x, baseline, QString(QChar(c)));
    painter.end();
    // For crisp ink each pixel becomes the ink colour from alpha 128 up, or else fully clear.
    if (ink.binary) Binarise(glyph, ink.color);
    return glyph;
  }

private:
  static void Binarise(QImage& glyph, QColor color) {
    for (int y = 0; y < glyph.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
      for (int x = 0; x < glyph.width(); ++x) line[x] = qAlpha(line[x]) >= 128 ? color.rgba() : qRgba(0, 0, 0, 0);
    }
  }

  QFont font;
  Ink ink;
  int height;
  QFontMetrics metrics;
  int baseline;  // the row below the capitals' lowest
};

// `image` made at least `size`, what was there kept in place.
QImage Grown(const QImage& image, QSize size) {
  // An image already large enough is returned as it is.
  if (image.width() >= size.width() && image.height() >= size.height()) return image;
  QImage grown(size.expandedTo(image.size()), QImage::Format_ARGB32);
  grown.fill(Qt::transparent);
  QPainter(&grown).drawImage(0, 0, image);
  return grown;
}

// `image` with `columns` clear columns opened at `x`.
QImage Opened(const QImage& image, int x, int columns) {
  // Columns from `x` on move right by `columns`: a 100-wide image opened at 40 by 6 becomes 106
  // wide, with old columns 40..99 now at 46..105.
  QImage opened(image.width() + columns, image.height(), QImage::Format_ARGB32);
  opened.fill(Qt::transparent);
  QPainter painter(&opened);
  painter.drawImage(QPoint(0, 0), image, QRect(0, 0, x, image.height()));
  painter.drawImage(QPoint(x + columns, 0), image, QRect(x, 0, image.width() - x, image.height()));
  return opened;
}

void Place(QImage& image, const QImage& glyph, QPoint at) {
  QPainter painter(&image);
  // Source mode writes the glyph's clear pixels over what was there instead of blending them onto
  // it.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at, glyph);
}

// The glyph of `c`: the font's own look-alike copied when asked and there, else drawn.
QImage GlyphImage(char16_t c, const BitmapFont& font, const QImage& image, const GlyphPainter& painter,
                  const GrowOptions& options, int width) {
  if (options.lookAlike) {
    // The copy takes the look-alike's whole rectangle, which is why GlyphWidth gives that same
    // width.
    if (const std::optional<std::size_t> latin = font.glyphOf(LatinLookAlike(c))) return image.copy(font.glyph(*latin));
  }
  return painter.draw(c, width);
}

int GlyphWidth(char16_t c, const BitmapFont& font, const GlyphPainter& painter, const GrowOptions& options) {
  if (options.lookAlike) {
    if (const std::optional<std::size_t> latin = font.glyphOf(LatinLookAlike(c))) return font.glyph(*latin).width();
  }
  return painter.advance(c);
}

Status AddAt(GrownFont& grown, const GlyphPainter& painter, const GrowOptions& options, char16_t c) {
  BitmapFont& font = grown.font;
  if (font.mapForm == MapForm::Range) {
    // A range character's index is c minus the first character, so nothing below the first can be
    // placed.
    if (c < font.characters.front()) {
      return Error{"The font of " + font.mapEntry + " begins after some of the characters to add: a range font only grows upwards.", {}};
    }
    // Characters between the last and c are filled in with width 0, adding nothing to the widths'
    // sum: growing 'A'..'Z' by 'b' appends '[' through 'b' and puts 'b' at index 0x62 - 0x41 = 33.
    while (font.characters.back() < c) {
      font.characters += static_cast<char16_t>(font.characters.back() + 1);
      font.widths.push_back(0);
    }
    const std::size_t index = c - font.characters.front();
    const int width = GlyphWidth(c, font, painter, options);
    const int x = font.glyph(index).x();
    // Made before Opened, so a look-alike's rectangle, computed from widths without the new one,
    // still matches the image it is copied from.
    const QImage glyph = GlyphImage(c, font, grown.image, painter, options, width);
    grown.image = Opened(grown.image, x, width);
    Place(grown.image, glyph, {x, 0});
    // Only from here do the font's widths agree with the opened image.
    font.widths[index] = width;
    return {};
  }
  const std::size_t index = font.characters.size();
  font.characters += c;
  // Pushed before glyph(index) is asked for, since a width-table cell is known only once its width
  // is.
  if (font.geometry == Geometry::WidthTable) font.widths.push_back(GlyphWidth(c, font, painter, options));
  const QRect cell = font.glyph(index);
  // The image grows to reach the new cell's bottom-right corner, keeping existing glyphs in place.
  grown.image = Grown(grown.image, {cell.right() + 1, cell.bottom() + 1});
  Place(grown.image, GlyphImage(c, font, grown.image, painter, options, cell.width()), cell.topLeft());
  return {};
}
}  // namespace

char16_t LatinLookAlike(char16_t c) {
  static const std::map<char16_t, char16_t> alike{
      {u'А', u'A'}, {u'В', u'B'}, {u'Е', u'E'}, {u'К', u'K'}, {u'М', u'M'}, {u'Н', u'H'}, {u'О', u'O'},
      {u'Р', u'P'}, {u'С', u'C'}, {u'Т', u'T'}, {u'Х', u'X'}, {u'а', u'a'}, {u'е', u'e'}, {u'о', u'o'},
      {u'р', u'p'}, {u'с', u'c'}, {u'у', u'y'}, {u'х', u'x'}};
  const auto found = alike.find(c);
  return found == alike.end() ? 0 : found->second;
}

Result<GrownFont> GrowFont(const BitmapFont& font, const QImage& image, const GrowOptions& options) {
  // A width array in class code fixes the glyph count, so nothing is added.
  if (font.widthsPlace == WidthsPlace::ClassArray) {
    return Error{"The glyph widths of the font in " + font.imageEntry + " are an array of " +
                     std::to_string(font.widths.size()) + " set in the code of " + font.widthsEntry +
                     ": the game cannot reach more glyphs unless its code is rewritten, so none are added.",
                 {}};
  }
  GrownFont grown{font, image.convertToFormat(QImage::Format_ARGB32), {}};
  std::u16string wanted;
  for (const char16_t c : options.characters) {
    // Characters the font already draws, repeats and spaces are dropped; the rest keep their first
    // order.
    if (!font.glyphOf(c) && wanted.find(c) == std::u16string::npos && c != u' ') wanted += c;
  }
  // A range keeps its characters in code order.
  if (font.mapForm == MapForm::Range) std::sort(wanted.begin(), wanted.end());
  // With nothing to add the font returns unchanged before any drawing font is loaded, so a bad
  // font file goes unreported then.
  if (wanted.empty()) return grown;
  const Lettering lettering = LetteringOf(font, grown.image);
  // The capital height spans the median rows: top 2 and baseline 8 give 7.
  const Result<QFont> drawing = DrawingFont(options, lettering.baseline - lettering.top + 1);
  if (!drawing) return drawing.error();
  const GlyphPainter painter(*drawing, InkOf(grown.image), font.cellHeight, lettering);
  for (const char16_t c : wanted) {
    // The first failing character ends growth with its error, and the partly grown font is
    // discarded.
    if (Status added = AddAt(grown, painter, options, c); !added) return added.error();
  }
  grown.added = wanted;
  grown.font.imageWidth = grown.image.width();
  grown.font.imageHeight = grown.image.height();
  return grown;
}
