#include "memory/text_similarity.h"

#include <algorithm>
#include <array>
#include <vector>

std::u32string CodePoints(std::u16string_view text) {
  std::u32string points;
  points.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    if (pair) {
      points.push_back(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      points.push_back(unit);
    }
  }
  return points;
}

namespace {
// The percent for `distance` edits between texts whose longer one has `longest` points.
int Percent(std::size_t distance, std::size_t longest) {
  if (longest == 0) return 100;
  return static_cast<int>(100 * (longest - distance) / longest);
}

// The most edits a pair whose longer text has `longest` points may need to stay `least` alike:
// the largest d with 100 * (longest - d) >= least * longest.
std::size_t MostEdits(std::size_t longest, int least) {
  if (least <= 0) return longest;
  return longest * static_cast<std::size_t>(100 - std::min(least, 100)) / 100;
}
// The fewest edits that could turn one text into the other by what characters they hold, not
// where: each edit puts at most one character in and takes at most one out. Characters are
// counted in buckets, which can only make the figure smaller, never wrong.
std::size_t EditsByCharacters(std::u32string_view a, std::u32string_view b) {
  std::array<int, 256> held{};
  for (const char32_t c : a) ++held[c & 0xFF];
  for (const char32_t c : b) --held[c & 0xFF];
  std::size_t more = 0, fewer = 0;
  for (const int n : held) (n > 0 ? more : fewer) += static_cast<std::size_t>(n > 0 ? n : -n);
  return std::max(more, fewer);
}
}  // namespace

int SimilarityAtLeast(std::u32string_view a, std::u32string_view b, int least) {
  if (a.size() < b.size()) std::swap(a, b);
  const std::size_t longest = a.size();
  const std::size_t bound = MostEdits(longest, least);
  if (longest - b.size() > bound) return -1;
  if (b.empty()) return Percent(longest, longest);
  if (EditsByCharacters(a, b) > bound) return -1;
  // One row of the distance table over b, only its cells within `bound` of the diagonal; cells
  // outside hold more than `bound`, so bound + 1 stands for all of them.
  const std::size_t over = bound + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = std::min(j, over);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t from = i > bound ? i - bound : 1;
    const std::size_t to = std::min(b.size(), i + bound);
    std::size_t diagonal = row[from - 1];
    row[from - 1] = from == 1 ? std::min(i, over) : over;
    std::size_t best = row[from - 1];
    for (std::size_t j = from; j <= to; ++j) {
      const std::size_t above = row[j];
      const std::size_t replaced = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({replaced, above + 1, row[j - 1] + 1, over});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    if (to < b.size()) row[to + 1] = over;
    if (best > bound) return -1;
  }
  const std::size_t distance = row[b.size()];
  return distance > bound ? -1 : Percent(distance, longest);
}

int Similarity(std::u32string_view a, std::u32string_view b) { return SimilarityAtLeast(a, b, 0); }
