/*
 * Tries every column count for a run of equal cells that tiles the image exactly. It scores each
 * candidate by how far its cell's proportions are from a letter's, and keeps the lowest score; a
 * cell the code's constants confirm wins outright.
 */
#include "font/cell_guess.h"

#include <cmath>

namespace {
// Letters are a little taller than wide.
constexpr double kLetterShape = 1.4;

double ShapeDistance(int width, int height) {
  // Zero for a 10x14 cell; a cell too tall or too wide by the same ratio scores the same distance.
  return std::abs(std::log(static_cast<double>(height) / width / kLetterShape));
}
}  // namespace

std::optional<CellGuess> GuessCells(QSize size, std::size_t count, const std::set<int>& constants) {
  if (count == 0 || size.isEmpty()) return std::nullopt;
  const int glyphs = static_cast<int>(count);
  std::optional<CellGuess> best;
  double bestScore = 0;
  for (int columns = 1; columns <= glyphs; ++columns) {
    const int rows = (glyphs + columns - 1) / columns;
    // Skips column counts that do not divide the image evenly, and those whose last row would be
    // empty. With 10 glyphs, 4 columns give 3 rows and 8 < 10, which is kept; 5 columns give 2
    // rows and 5 < 10, also kept.
    if (size.width() % columns != 0 || size.height() % rows != 0 || (rows - 1) * columns >= glyphs) continue;
    const CellGuess guess{rows == 1 ? Geometry::Row : Geometry::Grid, size.width() / columns, size.height() / rows,
                          columns, constants.contains(size.width() / columns) && constants.contains(size.height() / rows)};
    // A cell the code confirms beats any shape.
    const double score = ShapeDistance(guess.cellWidth, guess.cellHeight) - (guess.confirmed ? 100 : 0);
    // Strict less keeps the fewest columns among equal scores.
    if (!best || score < bestScore) {
      best = guess;
      bestScore = score;
    }
  }
  return best;
}
