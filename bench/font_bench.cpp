// Times drawing a translation with a game's own font and growing a font by the Cyrillic alphabet,
// each beside a peer in the same process: Qt drawing the same characters with a system font.
//   font-bench
// Prints one "key value" line per figure, in seconds, each the best of several runs.
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>

#include <QGuiApplication>
#include <QPainter>

#include "font/font_growth.h"
#include "font/font_preview.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 20;
constexpr int kCellWidth = 8, kCellHeight = 12;

double Best(int runs, const std::function<void()>& work) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// The printable ASCII characters in 8x12 cells of one row, each glyph a few strokes.
BitmapFont AsciiFont(QImage& image) {
  BitmapFont font;
  for (char16_t c = 0x21; c < 0x7F; ++c) font.characters += c;
  font.geometry = Geometry::Row;
  font.cellWidth = kCellWidth;
  font.cellHeight = kCellHeight;
  // As LoadGlyphImage gives a game's image.
  image = QImage(kCellWidth * static_cast<int>(font.characters.size()), kCellHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  for (std::size_t i = 0; i < font.characters.size(); ++i) {
    const QRect cell = font.glyph(i);
    for (int y = 1; y < kCellHeight - 2; ++y) image.setPixel(cell.x() + 1 + static_cast<int>(i + y) % 5, cell.y() + y, qRgba(255, 255, 255, 255));
  }
  return font;
}

std::u16string Cyrillic() {
  std::u16string letters = u"ЁЁ";
  letters[1] = u'ё';
  for (char16_t c = u'А'; c <= u'я'; ++c) letters += c;
  return letters;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QImage glyphs;
  const BitmapFont font = AsciiFont(glyphs);
  const std::u16string text = u"Press 5 to start, or 0 to see the rules.";
  const QString qtext = QString::fromStdU16String(text);
  QFont system(QStringLiteral("DejaVu Sans"));
  system.setPixelSize(kCellHeight);

  const int screens[] = {176};
  const double preview = Best(kRuns * 10, [&] { RenderPreview(font, glyphs, text, screens); });
  const double previewPeer = Best(kRuns * 10, [&] {
    QImage image(2 * kCellWidth * static_cast<int>(text.size()) + 4, 3 * kCellHeight + 6, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.setFont(system);
    painter.drawText(2, kCellHeight, qtext);
    painter.scale(2, 2);
    painter.drawText(1, 2 * kCellHeight, qtext);
  });

  const std::u16string letters = Cyrillic();
  GrowOptions options;
  options.characters = letters;
  bool grew = true;
  const double grow = Best(kRuns, [&] { grew = GrowFont(font, glyphs, options) && grew; });
  const double growPeer = Best(kRuns, [&] {
    QImage image(kCellWidth * static_cast<int>(letters.size()), kCellHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(system);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      painter.drawText(static_cast<int>(i) * kCellWidth, kCellHeight - 2, QString(QChar(letters[i])));
    }
  });
  if (!grew) {
    std::cerr << "font-bench: the font did not grow\n";
    return 1;
  }
  std::cout << "font_preview " << preview << "\nfont_preview_peer " << previewPeer << "\nfont_grow " << grow
            << "\nfont_grow_peer " << growPeer << "\n";
  return 0;
}
