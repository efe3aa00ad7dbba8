/*
 * Tests the similarity of two texts counted in code points, which is the share of the longer text
 * left unedited, in whole percent rounded down. A table of pairs checks Similarity in both
 * argument orders, and checks SimilarityAtLeast against several bounds. A random test then checks
 * the bounded form against a plain full-table edit distance.
 */
#include "memory/text_similarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
struct SimilarityRow {
  const char* name;
  std::u16string a, b;
  int similarity;
};

// Makes gtest name each row by its name rather than by a dump of its strings.
void PrintTo(const SimilarityRow& row, std::ostream* os) { *os << row.name; }

class SimilarityTest : public testing::TestWithParam<SimilarityRow> {};

TEST_P(SimilarityTest, IsThePercentOfTheLongerTextLeftUnedited) {
  const SimilarityRow& row = GetParam();
  const std::u32string a = CodePoints(row.a), b = CodePoints(row.b);
  EXPECT_EQ(Similarity(a, b), row.similarity);
  EXPECT_EQ(Similarity(b, a), row.similarity);
  // The bounded form gives the same figure, or -1 exactly when it is below the bound.
  for (const int least : {1, 50, 66, 67, 75, 76, 100}) {
    // For "abcd" against "abXd" the figure is 75, so bounds 1, 50, 66, 67 and 75 give 75, and
    // bounds 76 and 100 give -1.
    EXPECT_EQ(SimilarityAtLeast(a, b, least), row.similarity >= least ? row.similarity : -1) << "at least " << least;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimilarityTest,
    testing::Values(SimilarityRow{"both empty", u"", u"", 100}, SimilarityRow{"one empty", u"abc", u"", 0},
                    SimilarityRow{"same", u"Start game", u"Start game", 100},
                    SimilarityRow{"one of four replaced", u"abcd", u"abXd", 75},
                    SimilarityRow{"one of seven, rounded down", u"abcdefg", u"abcdefX", 85},
                    SimilarityRow{"inserts, deletes and a replacement", u"kitten", u"sitting", 57},
                    SimilarityRow{"case counts", u"Menu", u"menu", 75},
                    // Counted in UTF-16 units the emoji would make these 4 long and 75 alike.
                    SimilarityRow{"a character outside the BMP counts once", u"a\U0001F600b", u"a\U0001F600c", 66},
                    SimilarityRow{"a lone surrogate is a character", u"a\xD800", u"ab", 50},
                    SimilarityRow{"Chinese", u"取消", u"取消键", 66},
                    SimilarityRow{"nothing alike", u"abc", u"xyz", 0}));

// Every edit distance by the whole table, for the banded one to be checked against.
std::size_t PlainDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // diagonal holds the previous row's value at j-1, above holds the previous row's value at j,
      // and row[j-1] already holds the current row's value, so one row of b.size()+1 cells is
      // enough; a matching letter costs nothing along the diagonal.
      row[j] = std::min({diagonal + (a[i - 1] == b[j - 1] ? 0 : 1), above + 1, row[j - 1] + 1});
      diagonal = above;
    }
  }
  return row[b.size()];
}

TEST(SimilarityBound, AgreesWithTheWholeTableOnRandomTexts) {
  std::mt19937 random(7);
  const auto text = [&] {
    // Texts of 0 to 13 letters drawn from a, b and c only, so pairs share much and their distances
    // spread over the whole range.
    std::u32string s(random() % 14, U'a');
    for (char32_t& c : s) c = U'a' + random() % 3;
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::u32string a = text(), b = text();
    const std::size_t longest = std::max(a.size(), b.size());
    // Uses the table's formula, 100*(longest-distance)/longest in integer division: kitten/sitting
    // is 100*(7-3)/7 = 57. Two empty texts count as 100 alike.
    const int expected = longest == 0 ? 100 : static_cast<int>(100 * (longest - PlainDistance(a, b)) / longest);
    // Bounds run from 0 to 100 inclusive, so the test also covers the ends where every pair or
    // only identical pairs pass.
    const int least = static_cast<int>(random() % 101);
    ASSERT_EQ(SimilarityAtLeast(a, b, least), expected >= least ? expected : -1)
        << "round " << round << ", at least " << least;
  }
}
}  // namespace
