#include <gtest/gtest.h>

#include "analysis/translation_length.h"
#include "text/utf8.h"

namespace {
struct LengthCase {
  std::u16string text;
  std::u16string translation;
  bool tooLong;
  double ratio;
};

void PrintTo(const LengthCase& row, std::ostream* out) {
  *out << '"' << Utf16ToUtf8(row.text) << "\" -> \"" << Utf16ToUtf8(row.translation) << '"';
}

class Lengths : public testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, LongTranslationsAreTold) {
  EXPECT_EQ(TooLong(GetParam().text, GetParam().translation), GetParam().tooLong);
  EXPECT_DOUBLE_EQ(LengthRatio(GetParam().text, GetParam().translation), GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lengths,
    testing::Values(
        // Up to one and a half times is room a game's text usually has.
        LengthCase{u"Game over", u"Игра окончена", false, 13.0 / 9}, LengthCase{u"Options", u"Настройки", false, 9.0 / 7},
        LengthCase{u"Press 5 to go on", u"Нажмите 5, чтобы играть", false, 23.0 / 16},
        LengthCase{u"Continue", u"Продолжить!!", false, 1.5},
        LengthCase{u"Continue", u"Продолжить!!!", true, 13.0 / 8},
        LengthCase{u"New game", u"Начать новую игру", true, 17.0 / 8},
        // Short words keep three characters of slack whatever the ratio.
        LengthCase{u"OK", u"ОК", false, 1}, LengthCase{u"No", u"Нет", false, 1.5},
        LengthCase{u"?", u"Что?", false, 4}, LengthCase{u"Off", u"Выкл.", false, 5.0 / 3},
        LengthCase{u"Go", u"Вперёд", true, 3}, LengthCase{u"Save", u"Сохранить", true, 9.0 / 4},
        // A wide character takes two cells, in the text or in the translation.
        LengthCase{u"开始", u"Начать", false, 1.5}, LengthCase{u"开始", u"Начать игру", true, 11.0 / 4},
        LengthCase{u"Start", u"开始游戏", false, 8.0 / 5}, LengthCase{u"Go", u"ＧＯ！", true, 3},
        LengthCase{u"Exit", u"\U00020000\U00020001\U00020002\U00020003", true, 2},
        // Nothing to compare with.
        LengthCase{u"", u"Пусто", false, 0}, LengthCase{u"Menu", u"", false, 0},
        // A character beyond the 16-bit range is one character, not two.
        LengthCase{u"\U0001F600\U0001F600", u"Сердце", true, 3},
        LengthCase{u"\U0001F600\U0001F600\U0001F600", u"ab", false, 2.0 / 3}));

TEST(TextWidth, CountsCellsOfPairsOnceAndLoneSurrogatesAsThemselves) {
  EXPECT_EQ(TextWidth(u""), 0u);
  EXPECT_EQ(TextWidth(u"Ключ"), 4u);
  EXPECT_EQ(TextWidth(u"a\U0001F600b"), 3u);
  EXPECT_EQ(TextWidth(u"게임 시작"), 9u);
  EXPECT_EQ(TextWidth(u"ゲーム"), 6u);
  EXPECT_EQ(TextWidth(u"\U00020000x"), 3u);
  EXPECT_EQ(TextWidth(std::u16string{u'a', char16_t(0xD83D)}), 2u);
  EXPECT_EQ(TextWidth(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), 2u);
}
}  // namespace
