#include "sidefile/value_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct EscapeRow {
  const char* name;
  std::string translation;
  std::string stored;
  std::string readBack;
};

void PrintTo(const EscapeRow& row, std::ostream* os) { *os << row.name; }

class EscapeTest : public testing::TestWithParam<EscapeRow> {};

TEST_P(EscapeTest, StoresAndReadsBack) {
  const auto& row = GetParam();
  EXPECT_EQ(EscapeValue(row.translation), row.stored);
  EXPECT_EQ(UnescapeValue(row.stored), row.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EscapeTest,
    testing::Values(EscapeRow{"Empty", "", "", ""},
                    EscapeRow{"LineBreakAtEnd", "word\r\n", "word~\xB9", "word\r\n"},
                    EscapeRow{"LineBreaksInside", "a\r\nb\nc\rd", "a~\xB9" "b\xB9" "c~d", "a\r\nb\nc\rd"},
                    EscapeRow{"OneSpace", " ", "_", " "},
                    EscapeRow{"LetterBetweenSpaces", " a ", "_a_", " a "},
                    EscapeRow{"TwoLeadingSpaces", "  x", "_ x", "  x"},
                    EscapeRow{"TwoTrailingSpaces", "x  ", "x _", "x  "},
                    EscapeRow{"InnerSpacesKept", "a  b", "a  b", "a  b"},
                    EscapeRow{"SpaceAfterLineBreak", "x\r\n ", "x~\xB9_", "x\r\n "},
                    EscapeRow{"TypedUnderscoresAtEnds", "_a_", "_a_", " a "},
                    EscapeRow{"TypedInnerUnderscore", "a_b", "a_b", "a_b"},
                    EscapeRow{"TypedTildeAndNumero", "a~b\xB9", "a~b\xB9", "a\rb\n"}),
    [](const auto& info) { return info.param.name; });
}  // namespace
