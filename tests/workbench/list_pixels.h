#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// The colour of the strongest ink in a row: the pixel farthest from the row's background.
QColor Ink(const QImage& image, const QRect& row, const QColor& background);
// The right end of the ink in a row, or -1 for a row without any.
int InkRightEdge(const QImage& image, const QRect& row, const QColor& background);
// Within the rounding of anti-aliased text.
bool Near(const QColor& a, const QColor& b);
// The contrast ratio of two colours as accessibility guidelines define it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
