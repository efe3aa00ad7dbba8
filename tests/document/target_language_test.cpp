/*
 * Tests how target-language tags are checked and made canonical, and the names, encodings and
 * plural rules derived from them. A table pairs each input with its expected tag, or with nullptr
 * for a refusal, and drives one parameterized test of LanguageTag. A naming function builds each
 * case's test name from its index and letters. Two further tests check the paths a language gives
 * the side folder, class side files and translated game, and the plural-forms header chosen for
 * it.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "document/target_language.h"

namespace {
struct TagCase {
  const char* given;
  const char* tag;  // nullptr: refused
};

// Refusals cover slashes, dots, spaces, empty subtags, non-ASCII letters, a subtag of nine letters
// and und, so no accepted tag can reach outside a file name.
const TagCase kTagCases[] = {
    {"ru", "ru"},           {"DE", "de"},         {"pt-br", "pt-BR"},   {"zh-hans-cn", "zh-Hans-CN"},
    {"es-419", "es-419"},   {"fil", "fil"},       {"", nullptr},        {"r", nullptr},
    {"russ", nullptr},      {"ru-", nullptr},     {"-ru", nullptr},     {"ru--RU", nullptr},
    {"../ru", nullptr},     {"ru/x", nullptr},    {"ru RU", nullptr},   {"ru-abcdefghi", nullptr},
    {"ру", nullptr},        {"und", nullptr},
    // Canonical through CLDR's aliases, "_" read as "-".
    {"rus", "ru"},          {"iw", "he"},         {"ru_RU", "ru-RU"},   {"zh_hant_tw", "zh-Hant-TW"},
    {"eng-GB", "en-GB"},
};

class LanguageTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(LanguageTagTest, TakesTagsInTheirUsualCaseAndNothingThatCouldLeaveAFileName) {
  const std::optional<std::string> tag = LanguageTag(GetParam().given);
  if (GetParam().tag) {
    ASSERT_TRUE(tag) << GetParam().given;
    EXPECT_EQ(*tag, GetParam().tag);
  } else {
    // This message is shown only when a tag came back, so it prints the tag that should have been
    // refused.
    EXPECT_FALSE(tag) << GetParam().given << " gave " << tag.value_or("");
  }
}

// Named by their index and their ASCII letters and digits, since a name takes nothing else.
std::string CaseName(const testing::TestParamInfo<TagCase>& info) {
  std::string name = "Case" + std::to_string(info.index) + "_";
  // For example, pt-br at index 2 becomes Case2_ptxbr, and each byte of a non-ASCII character
  // becomes x. The cast to unsigned char keeps isalnum defined for bytes above 127.
  for (const char* c = info.param.given; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : 'x';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageTagTest, testing::ValuesIn(kTagCases), CaseName);

TEST(TargetLanguageTest, RussianKeepsItsNamesAndAnotherLanguageNamesItsOwn) {
  // Russian keeps the bare .rus suffix. Other languages put their tag in the name, and for a class
  // side file the tag goes before .rus.
  EXPECT_EQ(SideFolderPath("/g/Game.jar", "ru"), "/g/Game.rus");
  EXPECT_EQ(SideFolderPath("/g/Game.jar", "pt-BR"), "/g/Game.pt-BR");
  EXPECT_EQ(ClassSideFilePath("/g/a.class", "ru"), "/g/a.rus");
  EXPECT_EQ(ClassSideFilePath("/g/a.class", "de"), "/g/a.de.rus");
  // Only the file's own extension is replaced; the dot in the folder name stays, and a name
  // without an extension simply gains the suffix.
  EXPECT_EQ(ClassSideFilePath("/g.v2/a", "de"), "/g.v2/a.de.rus");
  EXPECT_EQ(TranslatedGamePath("/g/Game.jar", "ru"), "/g/Game_ru.jar");
  EXPECT_EQ(TranslatedGamePath("/g/Game.JAR", "uk"), "/g/Game_uk.JAR");
  EXPECT_EQ(DefaultSideFileEncoding("ru"), SideFileEncoding::Windows1251);
  EXPECT_EQ(DefaultSideFileEncoding("uk"), SideFileEncoding::Utf8);
}

TEST(TargetLanguageTest, PluralFormsFollowTheLanguageNotItsRegion) {
  EXPECT_EQ(PluralForms("de"), "nplurals=2; plural=(n != 1);");
  // Plural rules depend only on the language subtag, and an unknown language gives an empty text.
  EXPECT_EQ(PluralForms("pt-BR"), PluralForms("pt"));
  EXPECT_EQ(PluralForms("zh-Hans"), "nplurals=1; plural=0;");
  EXPECT_EQ(PluralForms("ru").substr(0, 11), "nplurals=3;");
  EXPECT_EQ(PluralForms("tlh"), "");
}
}  // namespace
