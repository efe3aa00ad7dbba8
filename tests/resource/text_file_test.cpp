/*
 * Tests for splitting a text resource entry into translatable units and writing translations back.
 * GuessLayout picks a key-value or a line layout for raw bytes. SplitTextEntry decodes the bytes
 * in a charset and yields units, each with a byte offset, a length and its text. RewriteTextEntry
 * takes the original bytes, those units and one optional translation per unit, and encodes the
 * result in a target charset. The units given to RewriteTextEntry must come from splitting the
 * same bytes: the round-trip rows check that untouched or self-translated units give the entry
 * back byte for byte, and the refusal rows check the error messages.
 */
#include "resource/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource/charset.h"

namespace {

using Translations = std::vector<std::optional<std::u16string>>;

// The entry split in `source` and written back with `translations` in `target`.
Result<std::string> SplitAndRewrite(const std::string& bytes, TextLayout layout, const char* source,
                                    const char* target, const Translations& translations) {
  // The split uses the source charset because unit offsets and lengths index the original bytes;
  // the target charset reaches only the rewrite.
  const Result<std::vector<ResourceText>> units = SplitTextEntry(bytes, layout, source);
  // A failed split becomes the result's error, its message behind a prefix, and no rewrite is
  // attempted.
  if (!units) return Error{"the entry does not split: " + units.error().message, {}};
  return RewriteTextEntry(bytes, *units, translations, source, target);
}

// One GuessLayout row: raw entry bytes and the layout expected for them.
struct LayoutCase {
  std::string bytes;
  TextLayout layout;
};

class GuessLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GuessLayoutTest, TellsKeyValuesFromLines) { EXPECT_EQ(GuessLayout(GetParam().bytes), GetParam().layout); }

INSTANTIATE_TEST_SUITE_P(
    Entries, GuessLayoutTest,
    ::testing::Values(LayoutCase{"# menu\r\n\r\nmenu.start=Start\r\n! note\r\nmenu.exit = Exit\r\n", TextLayout::KeyValues},
                      LayoutCase{"\xEF\xBB\xBF" "a-b_c.1=x=y\n  k2\t= \n", TextLayout::KeyValues},
                      LayoutCase{"Welcome!\nPress 5 to start\n", TextLayout::Lines},
                      LayoutCase{"title=Game\nPress 5 to start\n", TextLayout::Lines},
                      LayoutCase{"two words=value\n", TextLayout::Lines}, LayoutCase{"=value\n", TextLayout::Lines},
                      LayoutCase{"# only a comment\n\n", TextLayout::Lines}, LayoutCase{"", TextLayout::Lines},
                      LayoutCase{"\xD6\xD0=\xCE\xC4\n", TextLayout::Lines},
                      LayoutCase{"voltar=Voltar\njogar : Jogar\nSobre o jogo\n", TextLayout::KeyValues},
                      LayoutCase{"http://example.com\nftp://x\nk=v\n", TextLayout::Lines}));

// One round-trip row: the name printed for it, the entry bytes, its layout and charset, and the
// texts its units must carry, in order.
struct SplitCase {
  const char* name;
  std::string bytes;
  TextLayout layout;
  const char* charset;
  std::vector<std::u16string> texts;
};

// gtest prints the row's name through this, instead of dumping its bytes, when a case fails.
void PrintTo(const SplitCase& entry, std::ostream* out) { *out << entry.name; }

class TextEntryRoundTripTest : public ::testing::TestWithParam<SplitCase> {};

// The units say what the case expects, lie on exactly their bytes, and writing them back (untouched
// or translated as themselves) gives the entry byte for byte.
TEST_P(TextEntryRoundTripTest, SplitsIntoUnitsAndWritesBackByteForByte) {
  const SplitCase& entry = GetParam();
  const Result<std::vector<ResourceText>> units = SplitTextEntry(entry.bytes, entry.layout, entry.charset);
  ASSERT_TRUE(units.ok()) << units.error().message;
  std::vector<std::u16string> texts;
  Translations same;
  for (const ResourceText& unit : *units) {
    texts.push_back(unit.text);
    same.emplace_back(unit.text);
    // Each unit's span must hold exactly the bytes that encode its text, so a rewrite can replace
    // that span without touching the trimmed blanks, keys or line ends around it.
    EXPECT_EQ(*EncodeText(unit.text, entry.charset), entry.bytes.substr(unit.offset, unit.length));
  }
  // The rows show what splitting leaves out: trailing spaces and tabs are trimmed but a line's
  // leading indent stays, and blank lines, comments and empty values give no unit. The leading
  // mark of the Bom rows is skipped. Key-value values are trimmed on both sides after the first
  // '=' or ':', and a stray line without a key becomes a unit of its own.
  EXPECT_EQ(texts, entry.texts);
  const Result<std::string> untouched =
      RewriteTextEntry(entry.bytes, *units, Translations(units->size()), entry.charset, entry.charset);
  ASSERT_TRUE(untouched.ok()) << untouched.error().message;
  EXPECT_EQ(*untouched, entry.bytes);
  // Translating each unit as its own text must reproduce the bytes too, which checks that encoding
  // and spans agree rather than just that untouched units are skipped.
  const Result<std::string> asThemselves = RewriteTextEntry(entry.bytes, *units, same, entry.charset, entry.charset);
  ASSERT_TRUE(asThemselves.ok()) << asThemselves.error().message;
  EXPECT_EQ(*asThemselves, entry.bytes);
}

// In the Cr row the middle line is a single space, blank once trimmed, so it gives no unit. Mixed
// shows CR LF, a lone CR and a lone LF each ending one line. Properties drops the '#' and '!'
// lines and the empty value of menu.empty, and splits url only at its first '='.
INSTANTIATE_TEST_SUITE_P(
    Entries, TextEntryRoundTripTest,
    ::testing::Values(
        SplitCase{"CrLf", "One\r\nTwo  \r\n", TextLayout::Lines, "ISO-8859-1", {u"One", u"Two"}},
        SplitCase{"Lf", "One\n\nTwo\t\n", TextLayout::Lines, "ISO-8859-1", {u"One", u"Two"}},
        SplitCase{"Cr", "One\r \rTwo", TextLayout::Lines, "ISO-8859-1", {u"One", u"Two"}},
        SplitCase{"Mixed", "One\r\nTwo\rThree\nFour", TextLayout::Lines, "ISO-8859-1",
                  {u"One", u"Two", u"Three", u"Four"}},
        SplitCase{"IndentKept", "  Indented line \n", TextLayout::Lines, "UTF-8", {u"  Indented line"}},
        SplitCase{"Bom", "\xEF\xBB\xBFOne\r\nTwo", TextLayout::Lines, "UTF-8", {u"One", u"Two"}},
        SplitCase{"BomAlone", "\xEF\xBB\xBF\nTwo", TextLayout::Lines, "UTF-8", {u"Two"}},
        SplitCase{"Gb18030Bom", "\x84\x31\x95\x33\xD6\xD0\n", TextLayout::Lines, "GB18030", {u"中"}},
        SplitCase{"Properties",
                  "# Menu texts\r\n\r\nmenu.start = Start game  \r\n! old\r\nmenu.exit=Exit\r\nmenu.empty=\r\n"
                  "url=http://x/?a=b",
                  TextLayout::KeyValues, "ISO-8859-1", {u"Start game", u"Exit", u"http://x/?a=b"}},
        SplitCase{"KeysWithDotsAndBomLfOnly", "\xEF\xBB\xBFgame.title.1=Caf\xC3\xA9\n  help.2 =\tRead=me\n",
                  TextLayout::KeyValues, "UTF-8", {u"Café", u"Read=me"}},
        SplitCase{"ColonsAndAStrayLine", "voltar=Voltar\r\n  jogar :  Jogar agora \r\nSobre o jogo\r\nurl: http://x\r\n",
                  TextLayout::KeyValues, "ISO-8859-1", {u"Voltar", u"Jogar agora", u"Sobre o jogo", u"http://x"}},
        SplitCase{"Latin1Accents", "titre=Caf\xE9 cr\xE8me\nfin=\xC0 bient\xF4t", TextLayout::KeyValues, "ISO-8859-1",
                  {u"Café crème", u"À bientôt"}},
        SplitCase{"Gbk", "\xBF\xAA\xCA\xBC\r\n\r\n\xCD\xCB\xB3\xF6 \r\n", TextLayout::Lines, "GBK", {u"开始", u"退出"}},
        SplitCase{"GbkValues", "start=\xBF\xAA\xCA\xBC\nexit=\xCD\xCB\xB3\xF6", TextLayout::KeyValues, "GBK",
                  {u"开始", u"退出"}},
        SplitCase{"Empty", "", TextLayout::Lines, "UTF-8", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The byte just before the last line end does not decode as UTF-8, so the split fails, and its
// message is expected to name the charset.
TEST(TextEntryTest, SplittingFailsOnBytesNotValidInTheCharset) {
  const Result<std::vector<ResourceText>> units = SplitTextEntry("ok\nbad \xC3\n", TextLayout::Lines, "UTF-8");
  ASSERT_FALSE(units.ok());
  EXPECT_NE(units.error().message.find("UTF-8"), std::string::npos);
}

// One rewrite row: the entry, its layout, source and target charsets, one optional translation per
// unit, and the exact bytes expected back.
struct Translated {
  const char* name;
  std::string bytes;
  TextLayout layout;
  const char* source;
  const char* target;
  Translations translations;
  std::string expected;
};

void PrintTo(const Translated& entry, std::ostream* out) { *out << entry.name; }

class TextEntryRewriteTest : public ::testing::TestWithParam<Translated> {};

TEST_P(TextEntryRewriteTest, WritesTheTranslations) {
  const Translated& entry = GetParam();
  const Result<std::string> rewritten =
      SplitAndRewrite(entry.bytes, entry.layout, entry.source, entry.target, entry.translations);
  ASSERT_TRUE(rewritten.ok()) << rewritten.error().message;
  EXPECT_EQ(*rewritten, entry.expected);
}

// In SameCharset only "Start" is replaced, the two spaces after it stay, and nullopt leaves "Exit"
// as it was. EmptyValue shows an empty translation emptying a value while keeping the blanks
// around it: "b = 2 \n" becomes "b =  \n". In BomToTargetsBom the source's leading mark is
// replaced by the target charset's own, and BomDroppedWhenTargetHasNone drops it.
INSTANTIATE_TEST_SUITE_P(
    Entries, TextEntryRewriteTest,
    ::testing::Values(
        // In the same charset only the translated units' bytes change.
        Translated{"SameCharset",
                   "# Menu\r\nmenu.start = Start  \r\nmenu.exit=Exit\r\nmenu.help=Help",
                   TextLayout::KeyValues,
                   "UTF-8",
                   "UTF-8",
                   {u"Начать игру", std::nullopt, u"Помощь"},
                   "# Menu\r\nmenu.start = \xD0\x9D\xD0\xB0\xD1\x87\xD0\xB0\xD1\x82\xD1\x8C \xD0\xB8\xD0\xB3\xD1\x80\xD1\x83  "
                   "\r\nmenu.exit=Exit\r\nmenu.help=\xD0\x9F\xD0\xBE\xD0\xBC\xD0\xBE\xD1\x89\xD1\x8C"},
        Translated{"SameCharsetGbk", "\xBF\xAA\xCA\xBC\r\nOK\r\n", TextLayout::Lines, "GBK", "GBK",
                   {std::nullopt, u"好"}, "\xBF\xAA\xCA\xBC\r\n\xBA\xC3\r\n"},
        Translated{"EmptyValue", "a=1\nb = 2 \n", TextLayout::KeyValues, "ISO-8859-1", "ISO-8859-1",
                   {std::nullopt, u""}, "a=1\nb =  \n"},
        // Another charset converts the whole entry, keys, comments and untouched units too.
        Translated{"Latin1ToUtf8", "# Caf\xE9\r\nmenu=D\xE9marrer\r\nfin=Fin\xE9", TextLayout::KeyValues, "ISO-8859-1",
                   "UTF-8", {u"Старт", std::nullopt},
                   "# Caf\xC3\xA9\r\nmenu=\xD0\xA1\xD1\x82\xD0\xB0\xD1\x80\xD1\x82\r\nfin=Fin\xC3\xA9"},
        Translated{"BomToTargetsBom", "\xEF\xBB\xBF\xE4\xB8\xAD\n", TextLayout::Lines, "UTF-8", "GB18030",
                   {std::nullopt}, "\x84\x31\x95\x33\xD6\xD0\n"},
        Translated{"BomDroppedWhenTargetHasNone", "\xEF\xBB\xBFk=Caf\xC3\xA9\n", TextLayout::KeyValues, "UTF-8",
                   "ISO-8859-1", {std::nullopt}, "k=Caf\xE9\n"}),
    [](const ::testing::TestParamInfo<Translated>& info) { return std::string(info.param.name); });

// One refusal row: like a rewrite row, but with a piece of the expected error message instead of
// bytes.
struct Refusal {
  const char* name;
  std::string bytes;
  TextLayout layout;
  const char* source;
  const char* target;
  Translations translations;
  const char* message;  // a part of it
};

void PrintTo(const Refusal& entry, std::ostream* out) { *out << entry.name; }

class TextEntryRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(TextEntryRefusalTest, RefusesWithAClearMessage) {
  const Refusal& entry = GetParam();
  const Result<std::string> rewritten =
      SplitAndRewrite(entry.bytes, entry.layout, entry.source, entry.target, entry.translations);
  ASSERT_FALSE(rewritten.ok());
  EXPECT_NE(rewritten.error().message.find(entry.message), std::string::npos) << rewritten.error().message;
}

// The characters the target lacks are named in order of appearance: "Да" and "éЖ" give Д, а, Ж,
// since é exists in ISO-8859-1. The untranslated rest is checked too, because another charset
// converts the comment as well. Line breaks in a translation are refused. An empty translation in
// Lines is refused, since a blank line gives no unit. A translation count unlike the unit count is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Entries, TextEntryRefusalTest,
    ::testing::Values(
        Refusal{"TargetLacksTranslatedCharacters", "a=x\nb=y\n", TextLayout::KeyValues, "ISO-8859-1", "ISO-8859-1",
                {u"Да", u"éЖ"}, "ISO-8859-1 has no Д, а, Ж"},
        Refusal{"TargetLacksCharactersOfTheRest", "# \xD6\xD0\xCE\xC4\nk=v\n", TextLayout::KeyValues, "GBK",
                "ISO-8859-1", {u"w"}, "ISO-8859-1 has no 中, 文"},
        Refusal{"LineFeed", "a=x\n", TextLayout::KeyValues, "UTF-8", "UTF-8", {u"one\ntwo"}, "line break"},
        Refusal{"CarriageReturn", "x\n", TextLayout::Lines, "UTF-8", "UTF-8", {u"one\rtwo"}, "line break"},
        Refusal{"EmptyLine", "x\ny\n", TextLayout::Lines, "UTF-8", "UTF-8", {std::nullopt, u""}, "empty"},
        Refusal{"EmptyFirstLineAfterBom", "\xEF\xBB\xBFx\n", TextLayout::Lines, "UTF-8", "UTF-8", {u""}, "empty"},
        Refusal{"TranslationsNotOnePerUnit", "x\ny\n", TextLayout::Lines, "UTF-8", "UTF-8", {u"a"}, "units"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(TextEntryTest, UnitsThatDoNotBelongToTheEntryAreRefused) {
  // The span from 2 to 7 reaches past the three bytes of "abc", and the rewrite is expected to
  // refuse it with a message about the units.
  const std::vector<ResourceText> units = {{2, 5, u"x"}};
  const Result<std::string> rewritten = RewriteTextEntry("abc", units, Translations{u"y"}, "UTF-8", "UTF-8");
  ASSERT_FALSE(rewritten.ok());
  EXPECT_NE(rewritten.error().message.find("units"), std::string::npos);
}

}  // namespace
