#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A text as code points, so that a character outside the BMP counts once, as a reader sees it.
// A lone surrogate stays one point of its own.
std::u32string CodePoints(std::u16string_view text);

// How alike two texts are, 0 to 100: 100 * (1 - distance / longer length), rounded down, where the
// distance is the edit distance over code points (insert, delete or replace one). Two empty texts
// are 100 alike.
int Similarity(std::u32string_view a, std::u32string_view b);

// The same, or -1 as soon as it is sure the texts are less than `least` alike: a length that
// rules it out is seen at once, and the distances are computed only near the diagonal.
int SimilarityAtLeast(std::u32string_view a, std::u32string_view b, int least);
