/*
 * Tests ProfileText, which reads the keys of one named section of an INI-style text and writes
 * values back. value looks up a key, forEachKey visits each key line with its line number, and
 * withValues returns the whole text with the given keys set in place, missing ones added and other
 * lines kept. The rows show section and key names matched regardless of case and surrounding
 * blanks, the first of a repeated section or key winning, and CR LF, LF and lone CR each ending a
 * line.
 */
#include "sidefile/profile_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
using Entries = std::vector<std::pair<std::string, std::string>>;

// The text with each CR LF replaced by `lineEnd`.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
  // Only CR LF pairs are converted, so the CR LF fixture can also be read with LF or lone CR
  // endings; a lone CR or LF is copied as it is.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The i + 1 check guards the lookahead, so a CR at the very end is copied unchanged.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += lineEnd;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string WithLf(const std::string& text) { return WithLineEnds(text, "\n"); }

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

class ReadTest : public testing::TestWithParam<std::string> {
protected:
  // ReadTest runs each read check on kForeign in all three line endings.
  std::string content() const { return WithLineEnds(kForeign, GetParam()); }
};

TEST_P(ReadTest, FindsKeysOfTheSectionOnly) {
  const std::string text = content();
  const ProfileText profile(text, "data");
  EXPECT_EQ(profile.value("0"), " spaced=value ");
  EXPECT_EQ(profile.value("1"), "");
  EXPECT_EQ(profile.value("7"), "beyond the list");
  EXPECT_EQ(profile.value("NOTES"), "not a position");
  // "2=tail two" lies in [tail], after the section has ended.
  EXPECT_EQ(profile.value("2"), std::nullopt);
  EXPECT_EQ(profile.value(";0"), std::nullopt);
  EXPECT_EQ(profile.value("no equals sign"), std::nullopt);
}

TEST_P(ReadTest, NumbersTheLinesOfEachKey) {
  const std::string text = content();
  std::vector<std::pair<std::size_t, std::string>> keys;
  ProfileText(text, "data").forEachKey([&keys](const ProfileText::Key& key) {
    keys.emplace_back(key.line, std::string(key.name) + "=" + std::string(key.value));
  });
  EXPECT_EQ(keys, (std::vector<std::pair<std::size_t, std::string>>{{8, "0= spaced=value "},
                                                                   {9, "Notes=not a position"},
                                                                   {10, "1="},
                                                                   {11, "1=second one loses"},
                                                                   {12, "7=beyond the list"}}));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ReadTest, testing::Values("\r\n", "\n", "\r"), [](const auto& info) {
  return std::string(info.param == "\r\n" ? "Crlf" : info.param == "\n" ? "Lf" : "CrOnly");
});

TEST(ProfileText, MixedLineEndsCountOnce) {
  const std::string text = "[data]\r\n0=a\r\r\n1=b\n\r2=c\r";
  std::vector<std::size_t> lines;
  const ProfileText profile(text, "data");
  profile.forEachKey([&lines](const ProfileText::Key& key) { lines.push_back(key.line); });
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 4, 6}));
  EXPECT_EQ(profile.value("0"), "a");
  EXPECT_EQ(profile.value("2"), "c");
}

TEST(ProfileText, MissingSectionHasNoKeys) {
  // "[database]" is not "[data]" although it starts with it, so no section matches.
  const std::string text = "0=a\n[other]\n1=b\n[database]\n2=c\n";
  const ProfileText profile(text, "data");
  EXPECT_FALSE(profile.hasSection());
  std::size_t keys = 0;
  profile.forEachKey([&keys](const ProfileText::Key&) { ++keys; });
  EXPECT_EQ(keys, 0u);
  EXPECT_TRUE(ProfileText(text, "Other").hasSection());
}

TEST(ProfileText, ValueKeepsEverythingAfterTheFirstEquals) {
  // In "3=a\rb=c\r" the lone CR ends the line, so the value is "a" and "b" becomes a key of its
  // own. Quotes, ';' and trailing blanks stay in values.
  const std::string text = "[data]\n0=\"quoted\"  \n1= ;x\r\n2==\t\n3=a\rb=c\r";
  const ProfileText profile(text, "data");
  EXPECT_EQ(profile.value("0"), "\"quoted\"  ");
  EXPECT_EQ(profile.value("1"), " ;x");
  EXPECT_EQ(profile.value("2"), "=\t");
  EXPECT_EQ(profile.value("3"), "a");
  EXPECT_EQ(profile.value("b"), "c");
}

TEST(ProfileText, KeysAreMatchedAsText) {
  // Keys compare as text after trimming: "01" is not "1", but " 1 " is.
  const std::string text = "[data]\n01=a\n123456=b\n 1 =c\n";
  const ProfileText profile(text, "data");
  EXPECT_EQ(profile.value("1"), "c");
  EXPECT_EQ(profile.value("01"), "a");
  EXPECT_EQ(profile.value("123456"), "b");
  EXPECT_EQ(profile.value("0"), std::nullopt);
  const Entries entries{{"123456", "x"}, {"1", "y"}};
  // Rewritten lines keep their key text as written, " 1 " included, take the new value and end
  // with CR LF; untouched lines keep their LF.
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
  // "3" is set to an empty value and still gets a line.
  const Entries entries{{"0", "new zero"}, {"1", "new one"}, {"2", "added two"}, {"3", ""}};
  // New keys follow the section's last key line, after "7=beyond the list" and before "no equals
  // sign", in the order given. "1=second one loses" keeps its value, since only the first "1" is
  // set. "  0 " keeps its spaces up to '='.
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

TEST(ProfileText, RewritesOtherKeysOfTheSectionOnly) {
  const std::string text = "x=out\n[data]\n0=set\n5=five\n0=repeat\nkeep=k\n[x]\n5=other\n";
  const Entries entries{{"0", "new"}};
  // The callback gets the section's keys that are not in entries, the repeated "0" among them, and
  // returns a new value or nullopt to keep the line. Keys outside [data] stay as they are.
  const auto rewrite = [](const ProfileText::Key& key) -> std::optional<std::string> {
    if (key.name == "keep") return std::nullopt;
    return "<" + std::string(key.value) + ">";
  };
  EXPECT_EQ(ProfileText(text, "data").withValues(entries, rewrite),
            "x=out\n[data]\n0=new\r\n5=<five>\r\n0=<repeat>\r\nkeep=k\n[x]\n5=other\n");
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
  // Each row sets "0" to "a" and "1" to empty.
  const Entries entries{{"0", "a"}, {"1", ""}};
  EXPECT_EQ(ProfileText(row.before, "data").withValues(entries), row.after);
}

// A missing section is appended at the end, with CR LF added first when the last line is open. An
// empty section gets the keys right after its header. New and replaced lines end with CR LF, while
// an untouched last line stays without a line end. In CrOnlyAtEnd the final lone CR already ends
// the line, so nothing is added before "[data]".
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
                    WriteRow{"KeyCaseAndBlanksIgnored", "[DATA]\r\n 0\t=q\r\n", "[DATA]\r\n 0\t=a\r\n1=\r\n"},
                    WriteRow{"CrOnlyLineEnds", "[data]\r0=old\rz=9\r[x]\r", "[data]\r0=a\r\nz=9\r1=\r\n[x]\r"},
                    WriteRow{"CrOnlyAtEnd", "[x]\ry=1\r", "[x]\ry=1\r[data]\r\n0=a\r\n1=\r\n"}),
    [](const auto& info) { return info.param.name; });
}  // namespace
