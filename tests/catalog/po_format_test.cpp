// Which gettext formats a text is given, and that gettext's own msgfmt reads it so.
#include "catalog/po_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_test_support.h"
#include "catalog/po_writer.h"
#include "support/temp_dir.h"

namespace {
using Formats = std::vector<std::string>;
// Expected lists; None is empty, for texts in which no format is expected.
const Formats C = {"c-format"}, Java = {"java-format"}, None = {};

// One text and the formats GettextFormats must give it, compared in this order.
struct FormatRow {
  const char* name;
  std::string text;
  Formats formats;
};

void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.name; }

// The None rows hold a construct beside or instead of a plain conversion or placeholder. Examples
// are %b, %*d, {0,number} or a lone brace. No format is expected for any of them.
const std::vector<FormatRow> kRows = {
    {"Integer", "%d coins", C},
    {"TwoConversions", "%s of %d", C},
    {"FlagsWidthPrecision", "%-5.2f and %05d and %+#x", C},
    {"LengthModifiers", "%lld %hhx %Lf %zu %ls", C},
    {"PercentSignsBeside", "100%% done: %d", C},
    {"Numbered", "%2$s has %1$d", C},
    {"NumberedTwice", "%1$s, %1$s!", C},
    {"Placeholders", "{0} found", Java},
    {"PlaceholdersRepeated", "{1} of {0}, {1}", Java},
    {"Both", "%d points, {0}", Formats{"c-format", "java-format"}},
    {"PlainText", "Game over", None},
    {"PercentSignsOnly", "100%%", None},
    {"LonePercentSign", "100%", None},
    {"PercentBeforeDigits", "50%5", None},
    {"SpaceFlag", "100% sure", None},
    {"JavaBoolean", "%b", None},
    {"JavaLineSeparator", "Line%n", None},
    {"JavaHash", "%h", None},
    {"JavaDate", "%tY", None},
    {"JavaGroupingFlag", "%,d coins", None},
    {"StarWidth", "%*d", None},
    {"NumberedAfterAGap", "%2$s", None},
    {"NumberedAndNot", "%1$s %d", None},
    {"NumberedTwoWays", "%1$d %1$s", None},
    {"OneConversionWrong", "%d of %b", None},
    {"Apostrophe", "It's {0}", None},
    {"Unclosed", "{0", None},
    {"LoneClosingBrace", "a}b {0}", None},
    {"NoNumber", "{x} {0}", None},
    {"FormattedPlaceholder", "{0,number}", None},
    {"LeadingZero", "{01}", None},
};

class GettextFormatsTest : public testing::TestWithParam<FormatRow> {};

TEST_P(GettextFormatsTest, GivesTheFormatsGettextIsSureOf) {
  EXPECT_EQ(GettextFormats(GetParam().text), GetParam().formats);
}

INSTANTIATE_TEST_SUITE_P(Rows, GettextFormatsTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return info.param.name; });

// msgfmt checks a translation only against a text it reads as the format, and passes it by
// without a word otherwise: a translation broken for that format is refused for every text given
// it, and so for every one gettext reads so.
TEST(GettextFormatsTest, MsgfmtReadsEveryTextAsTheFormatsGiven) {
  // One message per format given, so the Both row yields two and the None rows yield none.
  std::vector<CatalogMessage> messages;
  for (const FormatRow& row : kRows) {
    for (const std::string& format : GettextFormats(row.text)) {
      CatalogMessage& message = messages.emplace_back();
      // The format in the context keeps the two Both messages apart, since a context and text pair
      // may appear only once.
      message.context = std::string(row.name) + ":" + format;
      message.source = row.text;
      // A lone % or an unclosed { appended makes the translation broken for that format alone.
      message.translation = row.text + (format == "c-format" ? " %" : " {");
      message.formats = {format};
    }
  }
  const Result<std::string> bytes = WritePoCatalog(messages, CatalogHeader{});
  ASSERT_TRUE(bytes) << bytes.error().describe();
  const TempDir dir;
  WriteText(dir.file("broken.po"), *bytes);
  // msgfmt must fail, and each message should draw its own "unlike 'msgid'" complaint in the error
  // file.
  EXPECT_NE(RunTool({MSGFMT, "--check-format", "-o", "/dev/null", dir.file("broken.po")}, dir.file("errors")), 0);
  const std::string errors = ReadText(dir.file("errors"));
  const std::string refusal = "unlike 'msgid'";
  std::size_t refused = 0;
  // Counts the complaints; searching again from one past each hit finds every occurrence.
  for (std::size_t at = errors.find(refusal); at != std::string::npos; at = errors.find(refusal, at + 1)) ++refused;
  // Equal counts mean msgfmt checked every text as the format it was given.
  EXPECT_EQ(refused, messages.size()) << errors;
}
}  // namespace
