/*
 * Checks how descriptor texts are read from manifest and JAD bytes and how translations are
 * written back into them. Read flattens ReadDescriptorTexts' result into ordered attribute/text
 * pairs so that the table-driven cases compare plain vectors. The read cases fix which attributes
 * are texts, how continuation lines join, and that only an attribute's first line and a manifest's
 * main section count. Rewrite cases compare RewriteDescriptor's whole output byte for byte, and
 * refusal cases match a part of the error message.
 */
#include "resource/descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource/lines.h"
#include "text/utf8.h"

namespace {

using DescriptorTexts = std::vector<std::pair<std::string, std::u16string>>;
using DescriptorTranslations = std::map<std::string, std::u16string>;

// A failed read records a test failure but still returns an empty list, so the case also shows the
// mismatch instead of dereferencing a failed result.
DescriptorTexts Read(std::string_view bytes, DescriptorFormat format) {
  const Result<std::vector<DescriptorText>> texts = ReadDescriptorTexts(bytes, format);
  EXPECT_TRUE(texts.ok()) << texts.error().message;
  DescriptorTexts out;
  if (texts.ok()) {
    // Keeps attribute and text in read order, so expected pairs must follow the order in which the
    // attributes appear in the file.
    for (const DescriptorText& text : *texts) out.emplace_back(text.attribute, text.text);
  }
  return out;
}

// A count of zero or less gives an empty string.
std::u16string Repeat(std::u16string_view text, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  DescriptorFormat format;
  DescriptorTexts texts;
};

// gtest prints parameters through this overload, so failures show the case name rather than raw
// bytes.
void PrintTo(const ReadCase& entry, std::ostream* out) { *out << entry.name; }

class DescriptorReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DescriptorReadTest, ReadsTheTextsAPhoneShows) { EXPECT_EQ(Read(GetParam().bytes, GetParam().format), GetParam().texts); }

// In the first manifest the continuation joins into "A very long name", MIDlet-1 yields only its
// trimmed label before the first comma, Manifest-Version and MIDlet-Vendor are not texts, and
// nothing after the blank line is read. The JAD case ignores the three bytes before the first
// attribute and does not join " more". It reads neither MIDlet-01 nor MIDlet-3a as numbered
// entries, nor the jar URL or the icon. An empty value or an empty label yields no text.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, DescriptorReadTest,
    ::testing::Values(
        ReadCase{"ManifestWithContinuationsAndEntrySections",
                 "Manifest-Version: 1.0\r\nMIDlet-Name: A very long na\r\n me\r\nMIDlet-1:  Game , /icon.png, Main\r\n"
                 "MIDlet-2: Two,,Two\r\nMIDlet-Vendor: V\r\nMIDlet-Description: D\r\n\r\nName: a.class\r\n"
                 "MIDlet-Name: not read\r\n",
                 DescriptorFormat::Manifest,
                 {{"MIDlet-Name", u"A very long name"}, {"MIDlet-1", u"Game"}, {"MIDlet-2", u"Two"},
                  {"MIDlet-Description", u"D"}}},
        ReadCase{"ManifestLfWithoutLastLineEnd", "MIDlet-Name: \xD0\x98\xD0\xB3\n \xD1\x80\xD0\xB0",
                 DescriptorFormat::Manifest, {{"MIDlet-Name", u"Игра"}}},
        ReadCase{"JadHasNoContinuations",
                 "\xEF\xBB\xBFMIDlet-Name: Game\nMIDlet-Description:  Desc  \r\n more\nMIDlet-1: Label\n"
                 "MIDlet-Jar-URL: g.jar\nMIDlet-01: x,,\nMIDlet-3a: y\nMIDlet-Icon: i.png\n",
                 DescriptorFormat::Jad,
                 {{"MIDlet-Name", u"Game"}, {"MIDlet-Description", u"Desc"}, {"MIDlet-1", u"Label"}}},
        ReadCase{"RepeatedAttributeIsATextAtItsFirstLineOnly",
                 "MIDlet-Name: First\nMIDlet-1: A,,M\nMIDlet-Name: Second\nMIDlet-1: B,,N\n", DescriptorFormat::Jad,
                 {{"MIDlet-Name", u"First"}, {"MIDlet-1", u"A"}}},
        ReadCase{"EmptyValuesAreNoTexts", "MIDlet-Description:\nMIDlet-1: , /i.png, M\n", DescriptorFormat::Jad, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// MIDlet-Name occurs three times but is named once. MIDlet-Vendor repeats too, but it is not a
// text, so it is absent from the list.
TEST(DescriptorReadTest, RepeatedTextAttributesAreNamedOnceEach) {
  const std::string jad = "MIDlet-Name: A\nMIDlet-Vendor: V\nMIDlet-Vendor: W\nMIDlet-Name: B\nMIDlet-2: x\n"
                          "MIDlet-Name: C\nMIDlet-2: y\nMIDlet-1: z\n";
  EXPECT_EQ(RepeatedTextAttributes(jad, DescriptorFormat::Jad), (std::vector<std::string>{"MIDlet-Name", "MIDlet-2"}));
  // A manifest's sections after the main one may repeat what they like.
  EXPECT_EQ(RepeatedTextAttributes("MIDlet-Name: A\n\nMIDlet-Name: B\n", DescriptorFormat::Manifest),
            std::vector<std::string>{});
}

// The lone high byte cannot be valid UTF-8, so the read fails and its message must say so.
TEST(DescriptorReadTest, FailsOnBytesThatAreNotUtf8) {
  const Result<std::vector<DescriptorText>> texts = ReadDescriptorTexts("MIDlet-Name: Caf\xE9\n", DescriptorFormat::Jad);
  ASSERT_FALSE(texts.ok());
  EXPECT_NE(texts.error().message.find("UTF-8"), std::string::npos);
}

// expected holds the whole rewritten file, so any change outside the translated texts fails the
// case.
struct RewriteCase {
  const char* name;
  std::string bytes;
  DescriptorFormat format;
  DescriptorTranslations translations;
  std::string expected;
};

void PrintTo(const RewriteCase& entry, std::ostream* out) { *out << entry.name; }

class DescriptorRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(DescriptorRewriteTest, ChangesOnlyTheTranslatedTexts) {
  const Result<std::string> rewritten = RewriteDescriptor(GetParam().bytes, GetParam().format, GetParam().translations);
  ASSERT_TRUE(rewritten.ok()) << rewritten.error().message;
  EXPECT_EQ(*rewritten, GetParam().expected);
}

// The description spans a CRLF continuation, MIDlet-1 has spaces around its label, and the entry
// section after the blank line repeats MIDlet-Name; rewrites must leave all of that alone.
const std::string kManifest =
    "Manifest-Version: 1.0\r\nMIDlet-Name: Game\r\nMIDlet-Description: A game whose description is long en\r\n"
    " ough to continue\r\nMIDlet-1:  Game , /icon.png, Main\r\n\r\nName: Main.class\r\nMIDlet-Name: x\r\n";

// Only the label between the spaces and the first comma of MIDlet-1 changes. A translation equal
// to the joined text leaves the continuation as written, while a shorter one joins it into one
// line. An unterminated last line wraps with the file's own LF: 13 + 59 bytes fill 72, and the
// other 11 letters follow a space. An empty value gains one space unless spaces are already there.
// JAD lines keep their line ends and are never wrapped.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, DescriptorRewriteTest,
    ::testing::Values(
        RewriteCase{"LabelOnlyTheIconAndClassStay", kManifest, DescriptorFormat::Manifest,
                    {{"MIDlet-1", u"Игра"}},
                    "Manifest-Version: 1.0\r\nMIDlet-Name: Game\r\nMIDlet-Description: A game whose description is "
                    "long en\r\n ough to continue\r\nMIDlet-1:  \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 , /icon.png, "
                    "Main\r\n\r\nName: Main.class\r\nMIDlet-Name: x\r\n"},
        RewriteCase{"UnchangedTextsStayAsWritten", kManifest, DescriptorFormat::Manifest,
                    {{"MIDlet-Description", u"A game whose description is long enough to continue"}}, kManifest},
        RewriteCase{"ContinuedLineJoinedWhenItFits", kManifest, DescriptorFormat::Manifest,
                    {{"MIDlet-Description", u"Short"}},
                    "Manifest-Version: 1.0\r\nMIDlet-Name: Game\r\nMIDlet-Description: Short\r\nMIDlet-1:  Game , "
                    "/icon.png, Main\r\n\r\nName: Main.class\r\nMIDlet-Name: x\r\n"},
        // 13 bytes of "MIDlet-Name: " and 29 two-byte letters make 71: the 30th would cross 72.
        RewriteCase{"LongCyrillicNameWrappedBetweenCharacters", kManifest, DescriptorFormat::Manifest,
                    {{"MIDlet-Name", Repeat(u"Д", 40)}},
                    "Manifest-Version: 1.0\r\nMIDlet-Name: " + Utf16ToUtf8(Repeat(u"Д", 29)) + "\r\n " +
                        Utf16ToUtf8(Repeat(u"Д", 11)) + "\r\n" + kManifest.substr(kManifest.find("MIDlet-Desc"))},
        RewriteCase{"LastLineWithoutEndWrapsWithTheFilesLineEnd", "Manifest-Version: 1.0\nMIDlet-Name: X",
                    DescriptorFormat::Manifest, {{"MIDlet-Name", Repeat(u"a", 70)}},
                    "Manifest-Version: 1.0\nMIDlet-Name: " + std::string(59, 'a') + "\n " + std::string(11, 'a')},
        RewriteCase{"EmptyTextsGivenOne", "MIDlet-Description:\r\nMIDlet-1:,/i.png,M\r\nMIDlet-Name:  \r\n",
                    DescriptorFormat::Jad, {{"MIDlet-Description", u"D"}, {"MIDlet-1", u"L"}, {"MIDlet-Name", u"N"}},
                    "MIDlet-Description: D\r\nMIDlet-1: L,/i.png,M\r\nMIDlet-Name:  N\r\n"},
        RewriteCase{"RepeatedLinesStayByteForByte",
                    "MIDlet-Name: Game\r\nMIDlet-Name: Game\nMIDlet-Name:  Other \r\n\r\nMIDlet-Name: x\r\n",
                    DescriptorFormat::Manifest, {{"MIDlet-Name", u"Игра"}},
                    "MIDlet-Name: \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\r\nMIDlet-Name: Game\nMIDlet-Name:  Other "
                    "\r\n\r\nMIDlet-Name: x\r\n"},
        RewriteCase{"JadKeepsLineEndsAndNeverWraps", "\xEF\xBB\xBFMIDlet-Name:Game\r\nMIDlet-1: Game,/i.png,M\nX: y",
                    DescriptorFormat::Jad, {{"MIDlet-Name", Repeat(u"Д", 40)}, {"MIDlet-1", u"Игра"}},
                    "\xEF\xBB\xBFMIDlet-Name:" + Utf16ToUtf8(Repeat(u"Д", 40)) +
                        "\r\nMIDlet-1: \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0,/i.png,M\nX: y"}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.name); });

// Long translations of every length come out in lines of at most 72 bytes, each whole UTF-8, and
// read back as written.
TEST(DescriptorRewriteTest, WrappedLinesAreAtMost72BytesAndReadBack) {
  // Each name is x plus pairs of a two-byte and a three-byte UTF-8 character, and odd counts add a
  // four-byte character held as a surrogate pair. For example, 21 letters give 1 + 50 + 4 = 55
  // bytes, so the wrap point moves through many byte positions.
  for (int letters = 20; letters <= 120; ++letters) {
    const std::u16string name = u"x" + Repeat(u"Д€", letters / 2) + (letters % 2 ? u"\U0001F600" : u"");
    const Result<std::string> rewritten =
        RewriteDescriptor(kManifest, DescriptorFormat::Manifest, {{"MIDlet-Name", name}});
    ASSERT_TRUE(rewritten.ok()) << rewritten.error().message;
    // No line may exceed 72 bytes or be invalid UTF-8, so no character is split across a wrap.
    for (const TextLine& line : SplitLines(*rewritten)) {
      const std::string_view text = std::string_view(*rewritten).substr(line.offset, line.length);
      EXPECT_LE(text.size(), 72u);
      EXPECT_NE(CheckUtf8(text), Utf8Check::Invalid) << text;
    }
    const Result<std::vector<DescriptorText>> texts = ReadDescriptorTexts(*rewritten, DescriptorFormat::Manifest);
    ASSERT_TRUE(texts.ok());
    // MIDlet-Name is the first text of kManifest's main section, so reading back must join the
    // wrapped lines into exactly the translation.
    EXPECT_EQ(texts->at(0).text, name);
  }
}

struct DescriptorRefusal {
  const char* name;
  std::string bytes;
  DescriptorFormat format;
  DescriptorTranslations translations;
  const char* message;  // a part of it
};

void PrintTo(const DescriptorRefusal& entry, std::ostream* out) { *out << entry.name; }

class DescriptorRefusalTest : public ::testing::TestWithParam<DescriptorRefusal> {};

TEST_P(DescriptorRefusalTest, RefusesWithAClearMessage) {
  const Result<std::string> rewritten = RewriteDescriptor(GetParam().bytes, GetParam().format, GetParam().translations);
  ASSERT_FALSE(rewritten.ok());
  EXPECT_NE(rewritten.error().message.find(GetParam().message), std::string::npos) << rewritten.error().message;
}

// The translation is refused for a line break of either kind, for a comma in a MIDlet-1 label
// (where reading ends the label), and for a lone surrogate. A non-text attribute, an attribute
// found only in an entry section, and input that is not UTF-8 are refused too.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, DescriptorRefusalTest,
    ::testing::Values(
        DescriptorRefusal{"LineBreak", kManifest, DescriptorFormat::Manifest, {{"MIDlet-Name", u"One\ntwo"}}, "line break"},
        DescriptorRefusal{"CarriageReturn", "MIDlet-Name: G\n", DescriptorFormat::Jad, {{"MIDlet-Name", u"One\rtwo"}},
                "line break"},
        DescriptorRefusal{"CommaInLabel", kManifest, DescriptorFormat::Manifest, {{"MIDlet-1", u"One, two"}}, "comma"},
        DescriptorRefusal{"LoneSurrogate", kManifest, DescriptorFormat::Manifest, {{"MIDlet-Name", u"a\xD800"}}, "surrogate"},
        DescriptorRefusal{"NotAText", "MIDlet-Jar-URL: g.jar\n", DescriptorFormat::Jad, {{"MIDlet-Jar-URL", u"h.jar"}},
                "MIDlet-Jar-URL"},
        DescriptorRefusal{"OnlyInAnEntrySection", "Manifest-Version: 1.0\r\n\r\nName: a\r\nMIDlet-Description: d\r\n",
                DescriptorFormat::Manifest, {{"MIDlet-Description", u"x"}}, "MIDlet-Description"},
        DescriptorRefusal{"NotUtf8", "MIDlet-Name: Caf\xE9\n", DescriptorFormat::Jad, {{"MIDlet-Name", u"x"}}, "UTF-8"}),
    [](const ::testing::TestParamInfo<DescriptorRefusal>& info) { return std::string(info.param.name); });

}  // namespace
