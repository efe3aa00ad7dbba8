/*
 * Checks a game that stores its texts as positions in an alphabet its own class assembles. SetUp
 * builds the jar from m.class and a table file t.bin, encoded through that same alphabet. `run`
 * starts a jar on the JVM so the texts the game prints can be compared. One test applies a
 * translation and runs the result. The other checks that a character outside the alphabet is
 * reported and that no jar is written.
 */
#include <gtest/gtest.h>

#include "cli_program.h"
#include "support/game_jar.h"
#include "support/temp_dir.h"

namespace {
// The alphabet support/map_game/m.java joins from its literals.
const std::u16string kAlphabet =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,!?0123456789"
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

// A count, then each text as its length and the place of each character in the alphabet.
std::vector<uint8_t> Table(const std::vector<std::u16string>& texts) {
  // The first byte counts the texts and each length is a single byte, so a table holds at most 255
  // texts of at most 255 characters.
  std::vector<uint8_t> table{static_cast<uint8_t>(texts.size())};
  for (const std::u16string& text : texts) {
    table.push_back(static_cast<uint8_t>(text.size()));
    // For "Quit" this pushes 4, then 16, 46, 34, 45: Q is the 17th capital, and u, i and t follow
    // the 26 capitals.
    for (const char16_t c : text) table.push_back(static_cast<uint8_t>(kAlphabet.find(c)));
  }
  return table;
}

class MapGameCliTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string files = dir.file("files");
    ASSERT_EQ(RunShell("mkdir -p " + Quoted(files) + " && cp " + Quoted(std::string(MAP_GAME_CLASSES) + "/m.class") + " " +
                       Quoted(files))
                  .code,
              0);
    // The two texts become positions 0 and 1 of t.bin, the numbers that the listing and the side
    // file keys use.
    WriteFileBytes(files + "/t.bin", Table({u"New game", u"Quit"}));
    ASSERT_EQ(RunShell("cd " + Quoted(files) + " && zip -q -X " + Quoted(game) + " m.class t.bin").code, 0);
  }

  ShellRun run(const std::string& jar) const {
    // The two encoding properties make the JVM print UTF-8, so Cyrillic output can be compared
    // byte for byte.
    return RunShell(std::string(JAVA) + " -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -cp " + Quoted(jar) + " m");
  }

  TempDir dir;
  const std::string game = dir.file("Map.jar");
  const std::string out = dir.file("Out.jar");
};

TEST_F(MapGameCliTest, TextsAreReadAndWrittenThroughTheGamesAlphabet) {
  const ShellRun listed = RunShell(cli + " strings --context " + Quoted(game));
  ASSERT_EQ(listed.code, 0) << listed.out;
  EXPECT_NE(listed.out.find("t.bin\t0\t0\tNew game\ttext\t"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("t.bin\t1\t0\tQuit\ttext\t"), std::string::npos) << listed.out;

  // Side file lines end in CRLF. Text 0 gets a translation given as raw bytes; the run below
  // expects the game to print it, while text 1 stays "Quit".
  WriteText(dir.file("Map.rus/t.bin.rus"), "[data]\r\n0=\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0\r\n");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  const ShellRun ran = run(out);
  ASSERT_EQ(ran.code, 0) << ran.out;
  EXPECT_EQ(ran.out, "Новая игра\nQuit\n");
}

TEST_F(MapGameCliTest, ATranslationWithCharactersTheAlphabetLacksIsRefused) {
  WriteText(dir.file("Map.rus/t.bin.rus"), "[data]\r\n1=\xA8\xEB\xEA\xE0\r\n");  // "Ёлка": no Ё in the alphabet
  const ShellRun checked = RunShell(cli + " check-translations " + Quoted(game));
  EXPECT_NE(checked.out.find("t.bin:1: the game reads this file through the game's character map, which has no Ё"),
            std::string::npos)
      << checked.out;
  const ShellRun refused = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("the game's character map has no Ё"), std::string::npos) << refused.out;
  // `test -e` exits 1 when the path is missing, so this shows the refused apply left no output jar
  // behind.
  EXPECT_EQ(RunShell("test -e " + Quoted(out)).code, 1);
}
}  // namespace
