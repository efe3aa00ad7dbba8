#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace std::string_literals;

struct Utf8Row {
  const char* name;
  std::string text;
  std::size_t invalidAt;
};

void PrintTo(const Utf8Row& row, std::ostream* os) { *os << row.name; }

class FindInvalidUtf8Test : public testing::TestWithParam<Utf8Row> {};

TEST_P(FindInvalidUtf8Test, FindsTheFirstBadByte) {
  EXPECT_EQ(FindInvalidUtf8(GetParam().text), GetParam().invalidAt);
}

constexpr auto kValid = std::string_view::npos;

INSTANTIATE_TEST_SUITE_P(
    Rows, FindInvalidUtf8Test,
    testing::Values(
        Utf8Row{"Empty", "", kValid},
        Utf8Row{"Ascii", "plain text, longer than one block of eight", kValid},
        Utf8Row{"AsciiWithNul", "a\0b"s, kValid},
        Utf8Row{"TwoThreeFourBytes", "\xD0\x96 \xE4\xB8\xAD \xF0\x9F\x98\x80", kValid},
        Utf8Row{"Boundaries", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                kValid},
        Utf8Row{"LoneContinuation", "abc\x80", 3},
        Utf8Row{"OverlongTwoBytes", "\xC0\x80", 0},
        Utf8Row{"OverlongC1", "x\xC1\xBF", 1},
        Utf8Row{"OverlongThreeBytes", "\xE0\x9F\xBF", 0},
        Utf8Row{"HighSurrogate", "ok \xED\xA0\x80", 3},
        Utf8Row{"LowSurrogate", "\xED\xBF\xBF", 0},
        Utf8Row{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0},
        Utf8Row{"AboveUnicode", "\xF4\x90\x80\x80", 0},
        Utf8Row{"LeadF5", "\xF5\x80\x80\x80", 0},
        Utf8Row{"CutOffAtEnd", "\xD0\x96\xE4\xB8", 2},
        Utf8Row{"BadThirdByte", "\xE4\xB8\x41", 0},
        Utf8Row{"Windows1251AfterABlock", "12345678\xcf\xf0\xe8", 8}),
    [](const auto& info) { return info.param.name; });
}  // namespace
