/*
 * Runs the command-line program's font commands against small games built in five font forms, one
 * parameterised case per form. It checks what fonts --json reports and what font add, preview and
 * check-translations do. Each case names its form, the geometry it should be found with and
 * whether its font can grow; the ClassWidths game cannot, so its tests expect refusals instead.
 * CutByGame cuts characters out of a game the way that game's code does, so glyphs can be compared
 * before and after apply. Preview pictures are checked against a kept image and by counting red
 * pixels.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QImage>

#include "cli_program.h"
#include "support/font_games.h"
#include "support/temp_dir.h"

namespace {
// One font form's expectations: cellWidth 0 and columns 0 mean the form has no such value to
// check, and grows is false where font add must refuse.
struct FontGameCase {
  const char* name;
  FontForm form;
  const char* geometry;  // as fonts --json names it
  std::size_t glyphs;
  int cellWidth;  // 0 for a width table
  int cellHeight;
  int columns;  // a grid's
  const char* image;
  bool grows;
};

const FontGameCase kFontGames[] = {
    {"MapLiteralAndRow", FontForm::Row, "row", 40, 6, 8, 0, "font.png", true},
    {"MapLiteralAndGrid", FontForm::Grid, "grid", 40, 8, 8, 10, "grid.png", true},
    {"WidthsInTheCode", FontForm::ClassWidths, "widths", 40, 0, 9, 0, "wide.png", false},
    {"FontFile", FontForm::FontFile, "widths", 40, 0, 10, 0, "f.fnt", true},
    {"PackedRange", FontForm::PackedRange, "widths", 59, 0, 7, 0, "glyphs.png", true},
};

class FontGameTest : public testing::TestWithParam<FontGameCase> {
protected:
  void SetUp() override { game = BuildFontGame(dir, GetParam().form); }

  // Calls nlohmann's parse with exceptions turned off, so output that is not JSON yields a
  // discarded value rather than a throw.
  nlohmann::json fonts() const {
    const ShellRun listed = RunShell(cli + " fonts --json " + Quoted(game));
    EXPECT_EQ(listed.code, 0) << listed.out;
    return nlohmann::json::parse(listed.out, nullptr, false);
  }

  TempDir dir;
  std::string game;
};

TEST_P(FontGameTest, IsFoundWithItsGeometry) {
  const FontGameCase& expected = GetParam();
  const nlohmann::json listed = fonts();
  // Each built game holds exactly one font.
  ASSERT_EQ(listed["fonts"].size(), 1u) << listed.dump();
  const nlohmann::json font = listed["fonts"][0];
  EXPECT_EQ(font["image"]["entry"], expected.image);
  EXPECT_EQ(font["glyphs"], expected.glyphs);
  EXPECT_EQ(font["geometry"]["form"], expected.geometry);
  EXPECT_EQ(font["geometry"]["cellHeight"], expected.cellHeight);
  // Width-table forms have no single cell width, so cellWidth and guessed are checked only for row
  // and grid.
  if (expected.cellWidth > 0) {
    EXPECT_EQ(font["geometry"]["cellWidth"], expected.cellWidth);
    // The code pushes the cell's sides: nothing was guessed.
    EXPECT_FALSE(font["guessed"].get<bool>());
  }
  if (expected.columns > 0) {
    EXPECT_EQ(font["geometry"]["columns"], expected.columns);
  }
  if (expected.form == FontForm::PackedRange) {
    // The range's characters without a width have no glyph.
    EXPECT_EQ(font["characters"].get<std::string>().find('$'), std::string::npos);
    EXPECT_NE(font["characters"].get<std::string>().find('Z'), std::string::npos);
  }
}

// A cut counts as drawn when it holds at least one '#'.
bool HasInk(const std::string& cut) { return cut.find('#') != std::string::npos; }

TEST_P(FontGameTest, CyrillicIsAddedWhereTheGamesArithmeticCutsIt) {
  const FontGameCase& expected = GetParam();
  // A and Z are cut as the game's own arithmetic would cut them before anything changes, and both
  // must come back.
  const std::vector<std::string> before = CutByGame(game, expected.form, "AZ");
  ASSERT_EQ(before.size(), 2u) << (before.empty() ? "" : before.back());
  const ShellRun added = RunShell(cli + " font add --chars 'ДЖЯ' " + Quoted(game));
  // The ClassWidths game keeps its widths in c.class's code, so font add must refuse with exit 1
  // and make no Font.rus.
  if (!expected.grows) {
    EXPECT_EQ(added.code, 1);
    EXPECT_NE(added.out.find("set in the code of c.class"), std::string::npos) << added.out;
    EXPECT_EQ(RunShell("test -e " + Quoted(dir.file("Font.rus"))).code, 1);
    return;
  }
  ASSERT_EQ(added.code, 0) << added.out;
  EXPECT_NE(added.out.find("Added Д, Ж, Я"), std::string::npos) << added.out;

  const nlohmann::json font = fonts()["fonts"][0];
  EXPECT_NE(font["characters"].get<std::string>().find("ДЖЯ"), std::string::npos) << font.dump();
  // A packed range's glyph count is not checked against three more, so only the other forms test
  // it.
  if (expected.form != FontForm::PackedRange) {
    EXPECT_EQ(font["glyphs"], expected.glyphs + 3);
  }

  const std::string out = dir.file("Out.jar");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  // After apply, A and Z must cut exactly as before, each new letter must hold ink and not be
  // reported outside, and Д and Ж must differ beyond their cuts' first two characters.
  const std::vector<std::string> after = CutByGame(out, expected.form, "AZДЖЯ");
  ASSERT_EQ(after.size(), 5u) << (after.empty() ? "" : after.back());
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_TRUE(HasInk(after[i]) && after[i].find("outside") == std::string::npos) << after[i];
  }
  EXPECT_NE(after[2].substr(2), after[3].substr(2));
}

// The class of the game of `form`, whose literal "Start" it draws with its font.
std::string GameClass(FontForm form) {
  // The Row, Grid, ClassWidths, FontFile and PackedRange games keep "Start" in classes a, b, c, d
  // and e, in that order.
  return form == FontForm::Row ? "a" : form == FontForm::Grid ? "b" : form == FontForm::ClassWidths ? "c"
         : form == FontForm::FontFile ? "d" : "e";
}

// By default the letters the translations need are added, capitals to a font of capitals; the
// check then takes the font as it will be saved: it draws them, and a grown map literal is no
// technical literal translated.
TEST_P(FontGameTest, TheLettersTheTranslationsNeedAreAddedAndTheCheckIsQuiet) {
  const std::string cls = GameClass(GetParam().form);
  const ShellRun listed = RunShell(cli + " strings " + Quoted(game));
  // strings prints one line per literal as class, colon, position, tab, text; rfind then finds
  // where the line holding "\tStart" begins.
  const std::size_t start = listed.out.find("\tStart\n");
  ASSERT_NE(start, std::string::npos) << listed.out;
  const std::size_t line = listed.out.rfind('\n', start) + 1;
  // The position begins after the class name and ".class:", seven more characters: for
  // "b.class:3\tStart" it begins at offset 8 and reads "3".
  const std::string position = listed.out.substr(line + cls.size() + 7, listed.out.find('\t', line + cls.size() + 7) - line - cls.size() - 7);
  WriteText(dir.file("Font.rus/" + cls + ".rus"), "[data]\r\n" + position + "=\xD1\xF2\xE0\xF0\xF2\r\n");  // "Старт"
  // With this side file in place the check names each letter the font lacks once, in the order
  // met.
  const ShellRun lacking = RunShell(cli + " check-translations " + Quoted(game));
  EXPECT_NE(lacking.out.find(cls + ".class:" + position + ": the game's font has no С, т, а, р"), std::string::npos)
      << lacking.out;

  // Without --chars, font add takes the letters the translations need.
  const ShellRun added = RunShell(cli + " font add " + Quoted(game));
  const ShellRun checked = RunShell(cli + " check-translations " + Quoted(game));
  if (!GetParam().grows) {
    EXPECT_EQ(added.code, 1) << added.out;
    EXPECT_EQ(checked.code, 1) << checked.out;
    return;
  }
  ASSERT_EQ(added.code, 0) << added.out;
  // A range keeps its characters in code order; a map takes them in the order they come.
  const char* letters = GetParam().form == FontForm::PackedRange ? "Added А, Р, С, Т" : "Added С, Т, А, Р";
  EXPECT_NE(added.out.find(letters), std::string::npos) << added.out;
  // Once the letters are added, check-translations reads the font as it will be saved and exits
  // with 0.
  EXPECT_EQ(checked.code, 0) << checked.out;
}

// Each instance is named from its case's name field, e.g.
// Forms/FontGameTest.IsFoundWithItsGeometry/FontFile.
INSTANTIATE_TEST_SUITE_P(Forms, FontGameTest, testing::ValuesIn(kFontGames),
                         [](const auto& info) { return std::string(info.param.name); });

class RowFontGameTest : public testing::Test {
protected:
  TempDir dir;
  // The game is built while the fixture is constructed, from dir, which is declared first and so
  // already exists.
  const std::string game = BuildFontGame(dir, FontForm::Row);
};

TEST_F(RowFontGameTest, AFontFileThatIsNoFontIsRefusedAndNothingWritten) {
  WriteText(dir.file("not.ttf"), "not a font");
  // --from names a font file to draw the added letters from.
  const ShellRun added = RunShell(cli + " font add --chars 'Д' --from " + Quoted(dir.file("not.ttf")) + " " + Quoted(game));
  EXPECT_EQ(added.code, 1);
  EXPECT_NE(added.out.find("cannot be read as a font"), std::string::npos) << added.out;
  // test -e exits with 1 when the path is absent, so no Font.rus was made.
  EXPECT_EQ(RunShell("test -e " + Quoted(dir.file("Font.rus"))).code, 1);
}

int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    // qRgb gives a fully opaque colour, so a pixel counts only when it is opaque and exactly this
    // red.
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(0xff, 0x20, 0x20) ? 1 : 0;
  }
  return red;
}

// Kept once made: the glyphs of "AB", a space, a missing "Д" boxed, the common screen widths marked.
TEST_F(RowFontGameTest, PreviewMatchesTheKeptPicture) {
  const std::string out = dir.file("p.png");
  const ShellRun drawn = RunShell(cli + " preview " + Quoted(game) + " 'AB Д' -o " + Quoted(out));
  ASSERT_EQ(drawn.code, 0) << drawn.out;
  const QImage made(QString::fromStdString(out)), kept(QString(FIXTURES) + "/preview_row.png");
  ASSERT_FALSE(kept.isNull());
  // Both images go through ARGB32, so a difference in stored format alone does not fail the
  // comparison.
  EXPECT_EQ(made.convertToFormat(QImage::Format_ARGB32), kept.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(RowFontGameTest, AddedLettersDrawInThePreview) {
  const std::string before = dir.file("before.png"), after = dir.file("after.png");
  ASSERT_EQ(RunShell(cli + " preview " + Quoted(game) + " 'ДA' -o " + Quoted(before)).code, 0);
  ASSERT_EQ(RunShell(cli + " font add --chars 'Д' " + Quoted(game)).code, 0);
  ASSERT_EQ(RunShell(cli + " preview " + Quoted(game) + " 'ДA' -o " + Quoted(after)).code, 0);
  // Before Д is added the preview has red pixels and afterwards none, so in this text the red
  // comes only from the missing glyph.
  EXPECT_GT(RedPixels(QImage(QString::fromStdString(before))), 0);
  EXPECT_EQ(RedPixels(QImage(QString::fromStdString(after))), 0);
}
}  // namespace
