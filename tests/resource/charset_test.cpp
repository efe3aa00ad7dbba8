/*
 * Tests the charset handling used for text resources. CharsetFromJavaName turns Java charset
 * names, in the spellings shown, into charset names for decoding, and refuses unknown names and
 * charsets whose ASCII bytes mean something else. DecodeText and EncodeText must round-trip sample
 * bytes exactly and fail on malformed input with the charset named. They must also list the
 * characters a charset cannot hold rather than replace them. DetectCharset returns a charset name
 * along with whether that guess is sure.
 */
#include "resource/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A Java spelling and the charset name expected for it.
struct JavaName {
  const char* java;
  const char* iconv;
};

class CharsetNameTest : public ::testing::TestWithParam<JavaName> {};

// Every name maps, and the charset it maps to is one iconv opens and whose line ends, '=', '#'
// and letters are the ASCII bytes, since entries are cut into units by those bytes.
TEST_P(CharsetNameTest, MapsToAnAsciiCompatibleIconvCharset) {
  const std::optional<std::string> charset = CharsetFromJavaName(GetParam().java);
  ASSERT_TRUE(charset.has_value()) << GetParam().java;
  EXPECT_EQ(*charset, GetParam().iconv);
  // Decoding this all-ASCII probe must return the same characters, so a charset that gives these
  // bytes other meanings fails here.
  const Result<std::u16string> decoded = DecodeText("key.1 = v#!\t\r\n", *charset);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  EXPECT_EQ(*decoded, u"key.1 = v#!\t\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, CharsetNameTest,
    ::testing::Values(JavaName{"ISO8859_1", "ISO-8859-1"}, JavaName{"iso-8859-1", "ISO-8859-1"},
                      JavaName{"ISO_8859_1", "ISO-8859-1"}, JavaName{"8859_1", "ISO-8859-1"},
                      JavaName{"Latin1", "ISO-8859-1"}, JavaName{"UTF8", "UTF-8"}, JavaName{"utf-8", "UTF-8"},
                      JavaName{"US-ASCII", "ASCII"}, JavaName{"GBK", "GBK"}, JavaName{"gb2312", "GB2312"},
                      JavaName{"GB18030", "GB18030"}, JavaName{"Big5", "BIG5"}, JavaName{"SJIS", "SHIFT_JIS"},
                      JavaName{"Shift_JIS", "SHIFT_JIS"}, JavaName{"MS932", "CP932"}, JavaName{"EUC-JP", "EUC-JP"},
                      JavaName{"EUC_KR", "EUC-KR"}, JavaName{"Cp1250", "CP1250"}, JavaName{"Cp1258", "CP1258"},
                      JavaName{"windows-1251", "CP1251"}, JavaName{"WINDOWS-1252", "CP1252"},
                      JavaName{"KOI8_R", "KOI8-R"}, JavaName{"ISO8859_5", "ISO-8859-5"},
                      JavaName{"ISO-8859-15", "ISO-8859-15"}, JavaName{"Cp866", "CP866"}, JavaName{"IBM866", "CP866"},
                      JavaName{"TIS-620", "TIS-620"}));

// UTF-16, UTF-32, UTF-7 and ISO-2022-JP are the charsets that are not ASCII compatible, while the
// made-up and empty names are unknown.
TEST(CharsetNameTest, RefusesUnknownNamesAndCharsetsThatAreNotAsciiCompatible) {
  for (const char* name : {"UTF-16", "UTF-16LE", "UTF_16BE", "UnicodeBig", "UTF-32", "UTF-7", "ISO-2022-JP", "Klingon",
                           ""}) {
    EXPECT_FALSE(CharsetFromJavaName(name).has_value()) << name;
  }
}

struct Sample {
  const char* charset;
  std::string bytes;
  std::u16string text;
};

class CharsetTextTest : public ::testing::TestWithParam<Sample> {};

// Each sample must decode to its text and encode back to the very same bytes.
TEST_P(CharsetTextTest, DecodesAndEncodesBackToTheSameBytes) {
  const Result<std::u16string> decoded = DecodeText(GetParam().bytes, GetParam().charset);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  EXPECT_EQ(*decoded, GetParam().text);
  const Result<std::string> encoded = EncodeText(GetParam().text, GetParam().charset);
  ASSERT_TRUE(encoded.ok()) << encoded.error().message;
  EXPECT_EQ(*encoded, GetParam().bytes);
}

// The GB18030 row uses four-byte sequences, one of them for a character beyond 16 bits that the
// u16string holds as a surrogate pair. The last row checks that empty input gives empty output.
INSTANTIATE_TEST_SUITE_P(
    Samples, CharsetTextTest,
    ::testing::Values(Sample{"ISO-8859-1", "caf\xE9 \xFF", u"café ÿ"}, Sample{"UTF-8", "\xD0\x94\xC3\xA9", u"Дé"},
                      Sample{"GBK", "A\xD6\xD0\xCE\xC4", u"A中文"}, Sample{"CP1251", "\xCF\xF0\xE8", u"При"},
                      Sample{"KOI8-R", "\xF0\xD2\xC9", u"При"}, Sample{"BIG5", "\xA4\xA4\xA4\xE5", u"中文"},
                      Sample{"SHIFT_JIS", "\x93\xFA\x96\x7B", u"日本"},
                      Sample{"GB18030", "\x81\x30\x81\x30\x90\x30\x81\x30", u"\u0080\U00010000"},
                      Sample{"UTF-8", "\xF0\x9F\x98\x80", u"\U0001F600"}, Sample{"ISO-8859-1", "", u""}));

// Each row is malformed or undefined in its charset. In UTF-8 these are a cut sequence, an encoded
// surrogate and an overlong form. The rest are cut double-byte sequences, a byte CP1252 leaves
// undefined, and a high byte in ASCII.
TEST(CharsetTextTest, DecodingIsStrict) {
  const struct {
    const char* charset;
    std::string bytes;
  } invalid[] = {{"UTF-8", "ab\xC3"},         {"UTF-8", "\xED\xA0\x80"}, {"UTF-8", "\xC0\xAF"},
                 {"GBK", "\xD6\xD0\xCE"},     {"CP1252", "a\x81"},       {"ASCII", "caf\xE9"},
                 {"SHIFT_JIS", "\x93\xFA\x96"}};
  for (const auto& sample : invalid) {
    const Result<std::u16string> decoded = DecodeText(sample.bytes, sample.charset);
    ASSERT_FALSE(decoded.ok()) << sample.charset;
    // The error must name the charset it failed in.
    EXPECT_NE(decoded.error().message.find(sample.charset), std::string::npos) << decoded.error().message;
  }
}

TEST(CharsetTextTest, EncodingNamesTheMissingCharactersAndNeverTransliterates) {
  const Result<std::string> latin = EncodeText(u"aДЖДé", "ISO-8859-1");
  ASSERT_FALSE(latin.ok());
  // Missing characters are listed once each, in order, separated by commas; é exists in
  // ISO-8859-1, so only Д and Ж are named.
  EXPECT_EQ(latin.error().message, "ISO-8859-1 has no Д, Ж");
  EXPECT_FALSE(EncodeText(u"café", "ASCII").ok());
  // A lone surrogate has no encoding even in UTF-8, and the message names it in words instead of
  // quoting it.
  const Result<std::string> surrogate = EncodeText(u"a\xD800", "UTF-8");
  ASSERT_FALSE(surrogate.ok());
  EXPECT_EQ(surrogate.error().message, "UTF-8 has no a lone surrogate");
}

TEST(CharsetTextTest, CharactersMissingAreListedOnceInOrder) {
  // A character beyond 16 bits counts as one entry though it takes two code units. € is absent
  // from ISO-8859-1 but present in CP1252 and GBK.
  EXPECT_EQ(CharactersMissingFrom(u"x€\U0001F600y€Д", "ISO-8859-1"), u"€\U0001F600Д");
  EXPECT_EQ(CharactersMissingFrom(u"x€y", "CP1252"), u"");
  EXPECT_EQ(CharactersMissingFrom(u"中文€", "GBK"), u"");
}

TEST(CharsetTextTest, AnUnknownCharsetFailsClearly) {
  const Result<std::u16string> decoded = DecodeText("a", "NO-SUCH-CHARSET");
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("NO-SUCH-CHARSET"), std::string::npos);
  EXPECT_FALSE(EncodeText(u"a", "NO-SUCH-CHARSET").ok());
}

struct Detection {
  std::string bytes;
  const char* charset;
  bool sure;
};

class DetectCharsetTest : public ::testing::TestWithParam<Detection> {};

// Both the charset name and the sureness must match the row.
TEST_P(DetectCharsetTest, NamesTheCharsetAndWhetherItIsSure) {
  const CharsetGuess guess = DetectCharset(GetParam().bytes);
  EXPECT_EQ(guess.charset, GetParam().charset);
  EXPECT_EQ(guess.sure, GetParam().sure);
}

// Plain ASCII, empty input and valid UTF-8 give a sure UTF-8, while the longer single- and
// double-byte texts give sure guesses of their own charsets.
INSTANTIATE_TEST_SUITE_P(
    Texts, DetectCharsetTest,
    ::testing::Values(
        Detection{"menu.start=Start game\n", "UTF-8", true}, Detection{"", "UTF-8", true},
        Detection{"caf\xC3\xA9", "UTF-8", true},
        Detection{"Bienvenue au caf\xE9! Appuyez sur la touche pour d\xE9marrer la partie. \xC0 bient\xF4t, h\xE9ros!",
                  "ISO-8859-1", true},
        Detection{"\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0: \xED\xE0\xE6\xEC\xE8\xF2\xE5 \xEB\xFE\xE1\xF3\xFE "
                  "\xEA\xEB\xE0\xE2\xE8\xF8\xF3, \xF7\xF2\xEE\xE1\xFB \xED\xE0\xF7\xE0\xF2\xFC",
                  "CP1251", true},
        Detection{"\xBF\xAA\xCA\xBC\xD3\xCE\xCF\xB7 \xB0\xEF\xD6\xFA \xC9\xE8\xD6\xC3 \xCD\xCB\xB3\xF6 "
                  "\xD6\xD8\xD0\xC2\xBF\xAA\xCA\xBC \xD7\xEE\xB8\xDF\xB7\xD6",
                  "GB18030", true},
        Detection{"\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x51\x81\x5B\x83\x80\x82\xF0\x8A\x4A\x8E\x6E\x82\xB7\x82\xE9",
                  "SHIFT_JIS", true},
        // No answer at all, and an answer (Windows-1252) whose bytes do not decode in it.
        Detection{"\x81\x8D\x8F\x90\x9D", "ISO-8859-1", false},
        Detection{"\xFF\xFE\x01\x80\x81\x82", "ISO-8859-1", false}));

}  // namespace
