#include "sidefile/profile_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
using Entries = std::vector<std::pair<std::string, std::string>>;

std::string WithLf(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// A file another program wrote: other sections, comments, blanks, odd case and spacing.
const std::string kForeign =
    "; translator notes\r\n"
    "0=outside any section\r\n"
    "[other]\r\n"
    "0=other zero\r\n"
    "\r\n"
    " [ Data ] \r\n"
    ";0=commented out\r\n"
    "  0 = spaced=value \r\n"
    "Notes=not a position\r\n"
    "1=\r\n"
    "1=second one loses\r\n"
    "7=beyond the list\r\n"
    "no equals sign\r\n"
    "[tail]\r\n"
    "2=tail two\r\n";

class ReadTest : public testing::TestWithParam<bool> {
protected:
  std::string content() const { return GetParam() ? kForeign : WithLf(kForeign); }
};

TEST_P(ReadTest, FindsKeysOfTheSectionOnly) {
  const std::string text = content();
  const ProfileText profile(text, "data");
  EXPECT_EQ(profile.value("0"), " spaced=value ");
  EXPECT_EQ(profile.value("1"), "");
  EXPECT_EQ(profile.value("7"), "beyond the list");
  EXPECT_EQ(profile.value("NOTES"), "not a position");
  EXPECT_EQ(profile.value("2"), std::nullopt);
  EXPECT_EQ(profile.value(";0"), std::nullopt);
  EXPECT_EQ(profile.value("no equals sign"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ReadTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Crlf" : "Lf"; });

TEST(ProfileText, ValueKeepsEverythingAfterTheFirstEquals) {
  const std::string text = "[data]\n0=\"quoted\"  \n1= ;x\r\n2==\t\n3=a\rb\r";
  const ProfileText profile(text, "data");
  EXPECT_EQ(profile.value("0"), "\"quoted\"  ");
  EXPECT_EQ(profile.value("1"), " ;x");
  EXPECT_EQ(profile.value("2"), "=\t");
  EXPECT_EQ(profile.value("3"), "a\rb");
}

TEST(ProfileText, KeysAreMatchedAsText) {
  const std::string text = "[data]\n01=a\n123456=b\n 1 =c\n";
  const ProfileText profile(text, "data");
  EXPECT_EQ(profile.value("1"), "c");
  EXPECT_EQ(profile.value("01"), "a");
  EXPECT_EQ(profile.value("123456"), "b");
  EXPECT_EQ(profile.value("0"), std::nullopt);
  const Entries entries{{"123456", "x"}, {"1", "y"}};
  EXPECT_EQ(profile.withValues(entries), "[data]\n01=a\n123456=x\r\n 1 =y\r\n");
}

TEST(ProfileText, FirstSectionOfTheNameCounts) {
  const std::string text = "[data]\n0=first\n[x]\n[DATA]\n0=second\n1=second\n";
  const ProfileText profile(text, "data");
  EXPECT_EQ(profile.value("0"), "first");
  EXPECT_EQ(profile.value("1"), std::nullopt);
}

TEST(ProfileText, SetsValuesInPlaceAndKeepsEveryOtherLine) {
  const std::string text = WithLf(kForeign);
  const Entries entries{{"0", "new zero"}, {"1", "new one"}, {"2", "added two"}, {"3", ""}};
  EXPECT_EQ(ProfileText(text, "data").withValues(entries),
            "; translator notes\n"
            "0=outside any section\n"
            "[other]\n"
            "0=other zero\n"
            "\n"
            " [ Data ] \n"
            ";0=commented out\n"
            "  0 =new zero\r\n"
            "Notes=not a position\n"
            "1=new one\r\n"
            "1=second one loses\n"
            "7=beyond the list\n"
            "2=added two\r\n"
            "3=\r\n"
            "no equals sign\n"
            "[tail]\n"
            "2=tail two\n");
}

struct WriteRow {
  const char* name;
  std::string before;
  std::string after;
};

void PrintTo(const WriteRow& row, std::ostream* os) { *os << row.name; }

class WriteTest : public testing::TestWithParam<WriteRow> {};

TEST_P(WriteTest, Writes) {
  const auto& row = GetParam();
  const Entries entries{{"0", "a"}, {"1", ""}};
  EXPECT_EQ(ProfileText(row.before, "data").withValues(entries), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WriteTest,
    testing::Values(WriteRow{"NewFile", "", "[data]\r\n0=a\r\n1=\r\n"},
                    WriteRow{"SectionMissing", "[x]\ny=1\n", "[x]\ny=1\n[data]\r\n0=a\r\n1=\r\n"},
                    WriteRow{"SectionMissingNoFinalLineEnd", "[x]\ny=1", "[x]\ny=1\r\n[data]\r\n0=a\r\n1=\r\n"},
                    WriteRow{"EmptySection", "[data]\n[x]\n", "[data]\n0=a\r\n1=\r\n[x]\n"},
                    WriteRow{"EmptySectionAtEndWithoutLineEnd", "[data]", "[data]\r\n0=a\r\n1=\r\n"},
                    WriteRow{"LastKeyWithoutLineEnd", "[data]\nz=9", "[data]\nz=9\r\n0=a\r\n1=\r\n"},
                    WriteRow{"ReplacedLastLineGetsLineEnd", "[data]\n1=x\n0=old", "[data]\n1=\r\n0=a\r\n"},
                    WriteRow{"UntouchedLastLineStaysOpen", "[data]\n0=\n1=\n;end", "[data]\n0=a\r\n1=\r\n;end"},
                    WriteRow{"UntouchedLastKeyStaysOpen", "[data]\n0=\n1=\nz=9", "[data]\n0=a\r\n1=\r\nz=9"},
                    WriteRow{"KeyCaseAndBlanksIgnored", "[DATA]\r\n 0\t=q\r\n", "[DATA]\r\n 0\t=a\r\n1=\r\n"}),
    [](const auto& info) { return info.param.name; });
}  // namespace
