/*
 * Checks both escape styles of EscapeValue and UnescapeValue with rows of data. Classic rows give
 * the text, its stored form and what reading that form returns. Those can differ, because escape
 * characters the user typed are read as escapes. Backslash rows must read back to exactly the
 * original text, and hand-written Backslash input is checked separately.
 */
#include "sidefile/value_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace std::string_literals;

struct EscapeRow {
  const char* name;
  std::u16string translation;
  std::u16string stored;
  // Used only by ClassicEscapeTest. Backslash rows leave it empty because their test compares the
  // read value with translation.
  std::u16string readBack;
};

// Lets gtest print the row's name for a failing parameter instead of its UTF-16 strings.
void PrintTo(const EscapeRow& row, std::ostream* os) { *os << row.name; }

class ClassicEscapeTest : public testing::TestWithParam<EscapeRow> {};

TEST_P(ClassicEscapeTest, StoresAndReadsBack) {
  const auto& row = GetParam();
  EXPECT_EQ(EscapeValue(row.translation, ValueEscapes::Classic), row.stored);
  EXPECT_EQ(UnescapeValue(row.stored, ValueEscapes::Classic), row.readBack);
}

// Traced from the rows: \r\n is stored as ~ then №, a lone \n as № and a lone \r as ~. Only the
// outermost space at each end becomes _, so "  x" stores "_ x" while inner spaces stay. A typed _,
// ~ or № is stored unchanged but read back as a space or line break.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClassicEscapeTest,
    testing::Values(EscapeRow{"Empty", u"", u"", u""},
                    EscapeRow{"LineBreakAtEnd", u"word\r\n", u"word~\u2116", u"word\r\n"},
                    EscapeRow{"LineBreaksInside", u"a\r\nb\nc\rd", u"a~\u2116b\u2116c~d", u"a\r\nb\nc\rd"},
                    EscapeRow{"OneSpace", u" ", u"_", u" "},
                    EscapeRow{"LetterBetweenSpaces", u" a ", u"_a_", u" a "},
                    EscapeRow{"TwoLeadingSpaces", u"  x", u"_ x", u"  x"},
                    EscapeRow{"TwoTrailingSpaces", u"x  ", u"x _", u"x  "},
                    EscapeRow{"InnerSpacesKept", u"a  b", u"a  b", u"a  b"},
                    EscapeRow{"SpaceAfterLineBreak", u"x\r\n ", u"x~\u2116_", u"x\r\n "},
                    EscapeRow{"TypedUnderscoresAtEnds", u"_a_", u"_a_", u" a "},
                    EscapeRow{"TypedInnerUnderscore", u"a_b", u"a_b", u"a_b"},
                    EscapeRow{"TypedTildeAndNumero", u"a~b\u2116", u"a~b\u2116", u"a\rb\n"},
                    EscapeRow{"BackslashIsPlain", u"\\n", u"\\n", u"\\n"}),
    [](const auto& info) { return info.param.name; });

class BackslashEscapeTest : public testing::TestWithParam<EscapeRow> {};

TEST_P(BackslashEscapeTest, StoresAndReadsBackUnchanged) {
  const auto& row = GetParam();
  EXPECT_EQ(EscapeValue(row.translation, ValueEscapes::Backslash), row.stored);
  EXPECT_EQ(UnescapeValue(row.stored, ValueEscapes::Backslash), row.translation);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BackslashEscapeTest,
    testing::Values(EscapeRow{"Empty", u"", u"", u""},
                    EscapeRow{"LineBreaks", u"a\r\nb\nc\rd", u"a\\r\\nb\\nc\\rd", u""},
                    EscapeRow{"Tab", u"\ta\tb\t", u"\\ta\\tb\\t", u""},
                    EscapeRow{"OneSpace", u" ", u"\\s", u""},
                    EscapeRow{"SpacesAtEnds", u"  x  ", u"\\s x \\s", u""},
                    EscapeRow{"ClassicEscapesAreText", u"_\u2116~_", u"_\u2116~_", u""},
                    EscapeRow{"Backslashes", u"C:\\games\\", u"C:\\\\games\\\\", u""},
                    EscapeRow{"EscapeLookalikes", u"\\n\\s\\u0041", u"\\\\n\\\\s\\\\u0041", u""},
                    EscapeRow{"Pair", u"\xD83D\xDE00"s, u"\xD83D\xDE00"s, u""},
                    EscapeRow{"LoneHigh", u"a\xD83D"s, u"a\\uD83D", u""},
                    EscapeRow{"LoneLow", u"\xDE00z"s, u"\\uDE00z", u""},
                    EscapeRow{"ReversedPair", u"\xDE00\xD83D"s, u"\\uDE00\\uD83D", u""},
                    EscapeRow{"Nul", u"a\0b"s, u"a\0b"s, u""}),
    [](const auto& info) { return info.param.name; });

struct ReadRow {
  const char* name;
  std::u16string stored;
  std::u16string read;
};

void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.name; }

class BackslashReadTest : public testing::TestWithParam<ReadRow> {};

// What someone typed into the file by hand.
TEST_P(BackslashReadTest, ReadsHandWrittenValues) {
  EXPECT_EQ(UnescapeValue(GetParam().stored, ValueEscapes::Backslash), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BackslashReadTest,
    testing::Values(ReadRow{"UnknownEscapeIsText", u"C:\\games", u"C:\\games"},
                    ReadRow{"BackslashAtEnd", u"a\\", u"a\\"},
                    ReadRow{"PlainSpacesAtEnds", u" a ", u" a "},
                    ReadRow{"LowerCaseHex", u"\\u041f", u"\u041F"},
                    ReadRow{"ShortHex", u"\\u41", u"\\u41"},
                    ReadRow{"BadHex", u"\\u00G1", u"\\u00G1"},
                    ReadRow{"SplitPair", u"\\uD83D\\uDE00", u"\xD83D\xDE00"s}),
    [](const auto& info) { return info.param.name; });
}  // namespace
