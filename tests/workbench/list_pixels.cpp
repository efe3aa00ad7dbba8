/*
 * Judges text colour in a rendered list image. Distance sums the absolute red, green and blue
 * differences (0 to 765, alpha ignored); the other checks build on it. ContrastRatio computes
 * relative luminance from linearised sRGB channels, so black against white gives (1 + 0.05) / (0 +
 * 0.05) = 21.
 */
#include "list_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
int Distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
}  // namespace

QColor Ink(const QImage& image, const QRect& row, const QColor& background) {
  QColor strongest = background;
  int farthest = 0;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Strict comparison keeps the first pixel found, top row first and left to right, among
      // equally distant ones. A row with no pixel differing from the background returns the
      // background itself.
      if (Distance(pixel, background) > farthest) {
        farthest = Distance(pixel, background);
        strongest = pixel;
      }
    }
  return strongest;
}

// Columns are scanned from the right, so the first column holding a pixel more than 120 away from
// the background is the ink's right end.
int InkRightEdge(const QImage& image, const QRect& row, const QColor& background) {
  // Away from the row's border, where a focus frame may be drawn.
  for (int x = row.right() - 3; x >= row.left() + 2; --x)
    for (int y = row.top() + 2; y <= row.bottom() - 2; ++y)
      if (Distance(image.pixelColor(x, y), background) > 120) return x;
  return -1;
}

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
         std::abs(a.blue() - b.blue()) <= 40;
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& color) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
