/*
 * Loads a font's glyph image, finds the game's screen widths, and renders a sample text at 1x and
 * doubled on a grey ground, with blue lines at each screen width. DrawText and TextWidth walk the
 * text with the same advances: the glyph's width, a blank advance for spaces and missing
 * characters, and nothing for \r and \t. Because of this, the canvas TextWidth sizes holds what
 * DrawText draws. Characters the font cannot draw appear as red crossed boxes.
 */
#include "font/font_preview.h"

#include <algorithm>
#include <charconv>

#include <QPainter>

#include "font/font_finder.h"
#include "io/whole_file.h"
#include "jar/jad.h"
#include "jar/jar.h"

namespace {
// Pixels around and between the two renderings.
constexpr int kMargin = 2;
const QColor kGround(0x80, 0x80, 0x80), kScreenMark(0x20, 0x40, 0xff), kMissingMark(0xff, 0x20, 0x20);

// How far the pen moves for a character with no glyph of its own: a space, or a missing one.
int BlankAdvance(const BitmapFont& font) {
  // Cell fonts advance a whole cell; width-table fonts advance half the cell height, at least 2,
  // so a cell height of 11 gives 5.
  if (font.geometry != Geometry::WidthTable) return font.cellWidth;
  return std::max(2, font.cellHeight / 2);
}

std::optional<std::size_t> GlyphFor(const BitmapFont& font, char16_t c) {
  if (std::optional<std::size_t> own = font.glyphOf(c)) return own;
  // A font of capitals draws small letters as capitals.
  const char16_t capital = QChar(c).toUpper().unicode();
  return capital != c ? font.glyphOf(capital) : std::nullopt;
}

// The lines of `text` drawn at 1x, on a transparent ground.
QImage DrawText(const BitmapFont& font, const QImage& glyphs, std::u16string_view text, int width) {
  // One line more than there are newlines, each cellHeight tall.
  int lines = 1;
  for (const char16_t c : text) lines += c == u'\n' ? 1 : 0;
  QImage drawn(width, lines * font.cellHeight, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  // In the target's format once, or each glyph drawn would convert the whole image again.
  const QImage source = glyphs.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&drawn);
  int x = 0, y = 0;
  for (const char16_t c : text) {
    if (c == u'\n') {
      x = 0;
      y += font.cellHeight;
      continue;
    }
    const std::optional<std::size_t> glyph = GlyphFor(font, c);
    if (glyph) {
      const QRect from = font.glyph(*glyph);
      painter.drawImage(QPoint(x, y), source, from);
      x += from.width();
    } else if (c == u' ' || c == u'\r' || c == u'\t') {
      // A space advances by the blank advance; \r and \t do not advance.
      x += c == u' ' ? BlankAdvance(font) : 0;
    } else {
      // A red box with a diagonal, one blank advance wide, marks a character the font cannot draw.
      painter.setPen(kMissingMark);
      const int w = BlankAdvance(font);
      painter.drawRect(x, y, w - 1, font.cellHeight - 1);
      painter.drawLine(x, y, x + w - 1, y + font.cellHeight - 1);
      x += w;
    }
  }
  return drawn;
}

int TextWidth(const BitmapFont& font, std::u16string_view text) {
  int widest = 0, x = 0;
  for (const char16_t c : text) {
    if (c == u'\n') {
      x = 0;
      continue;
    }
    const std::optional<std::size_t> glyph = GlyphFor(font, c);
    // These advances must match DrawText's, or drawn text would be cut at the right edge.
    x += glyph ? font.glyph(*glyph).width() : c == u'\r' || c == u'\t' ? 0 : BlankAdvance(font);
    widest = std::max(widest, x);
  }
  return widest;
}

std::optional<int> DisplayWidth(std::span<const uint8_t> descriptor) {
  for (const char* name : {"Nokia-MIDlet-Original-Display-Size", "Nokia-MIDlet-Target-Display-Size", "MIDlet-Display-Size"}) {
    const std::optional<std::string> value = JadAttribute(descriptor, name);
    int width = 0;
    // Attributes are tried in this order, and the first holding a positive number wins; from_chars
    // reads leading digits only, so "240x320" gives 240.
    if (value && std::from_chars(value->data(), value->data() + value->size(), width).ec == std::errc() && width > 0) {
      return width;
    }
  }
  return std::nullopt;
}
}  // namespace

Result<QImage> LoadGlyphImage(const GameEntries& game, const BitmapFont& font) {
  const std::optional<std::vector<uint8_t>> bytes = game.read(font.imageEntry);
  // An offset at or past the end is an error; otherwise the PNG is read from the offset to the end
  // of the bytes.
  if (!bytes || font.imageOffset >= bytes->size()) return Error{"The image of the font cannot be read.", font.imageEntry};
  QImage image;
  if (!image.loadFromData(bytes->data() + font.imageOffset, static_cast<int>(bytes->size() - font.imageOffset), "png")) {
    return Error{"The image of the font is not a PNG that can be read.", font.imageEntry};
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::vector<int> ScreenWidths(const GameEntries& game, const std::string& jarPath) {
  // The .jad that FindJad finds for the jar comes first, then the jar's manifest, then the common
  // widths; a width found in either file is the only one returned.
  if (const std::optional<std::filesystem::path> jad = FindJad(jarPath)) {
    if (Result<std::vector<uint8_t>> bytes = ReadWholeFile(jad->string(), kMaxJadSize)) {
      if (const std::optional<int> width = DisplayWidth(*bytes)) return {*width};
    }
  }
  if (const std::optional<std::vector<uint8_t>> manifest = game.read("META-INF/MANIFEST.MF")) {
    if (const std::optional<int> width = DisplayWidth(*manifest)) return {*width};
  }
  return {std::begin(kCommonScreenWidths), std::end(kCommonScreenWidths)};
}

QImage RenderPreview(const BitmapFont& font, const QImage& glyphs, std::u16string_view text, std::span<const int> screens) {
  const int widestScreen = screens.empty() ? 0 : *std::max_element(screens.begin(), screens.end());
  // One column past the widest screen, so that screen's mark at x = screen falls inside the text
  // image.
  const int width = std::max(TextWidth(font, text), widestScreen) + 1;
  const QImage once = DrawText(font, glyphs, text, width);
  const QSize twice = once.size() * 2;
  // From the top: margin, 1x text, margin, doubled text, margin. A 177x12 text gives a preview 358
  // wide and 12 + 24 + 6 = 42 tall.
  QImage preview(twice.width() + 2 * kMargin, once.height() + twice.height() + 3 * kMargin,
                 QImage::Format_ARGB32_Premultiplied);
  preview.fill(kGround);
  QPainter painter(&preview);
  painter.drawImage(kMargin, kMargin, once);
  const int secondTop = once.height() + 2 * kMargin;
  // Without smoothing each pixel becomes a square of four, as a phone that doubles its screen draws.
  painter.drawImage(QRect(QPoint(kMargin, secondTop), twice), once);
  painter.setPen(kScreenMark);
  for (const int screen : screens) {
    // Each screen is marked down the full height of both renderings, at twice its x on the doubled
    // one.
    painter.drawLine(kMargin + screen, kMargin, kMargin + screen, kMargin + once.height() - 1);
    painter.drawLine(kMargin + 2 * screen, secondTop, kMargin + 2 * screen, secondTop + twice.height() - 1);
  }
  return preview;
}
