/*
 * Builds a jar from the kinds game's compiled classes and checks two commands. `strings --context`
 * must report each literal's kind and its uses. `check-translations` must name the characters the
 * game's font cannot draw. SetUp zips the classes into a jar inside the test's temporary folder
 * before each test. The `context` helper runs the listing and picks one literal's row apart by its
 * tabs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli_program.h"
#include "support/game_jar.h"

namespace {
// The game of kinds as a jar: listed a class at a time, its classes still know what the game's
// methods do with the texts handed to them.
class KindsGameCliTest : public testing::Test {
protected:
  void SetUp() override {
    // -X leaves extra file attributes out of the zip entries, so the jar holds only the class
    // files.
    ASSERT_EQ(RunShell("cd " + Quoted(KINDS_GAME_CLASSES) + " && zip -q -X " + Quoted(game) + " *.class").code, 0);
  }

  // The kind and the uses `strings --context` gives the literal `text`.
  std::string context(const std::string& text) const {
    const ShellRun listed = RunShell(cli + " strings --context " + Quoted(game));
    EXPECT_EQ(listed.code, 0) << listed.out;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      std::size_t column = 0;
      // Each pass moves just past one more tab, so after three passes `column` points at the
      // fourth field, the literal's text.
      for (int tabs = 0; tabs < 3; ++tabs) column = line.find('\t', column) + 1;
      const std::size_t end = line.find('\t', column);
      // For the first row whose text matches exactly, the rest of the line after that field is
      // returned: the kind, a tab, then the uses.
      if (line.substr(column, end - column) == text) return line.substr(end + 1);
    }
    return "not listed";
  }

  TempDir dir;
  const std::string game = dir.file("Kinds.jar");
};

TEST_F(KindsGameCliTest, StringsGivesTheKindsTheWholeGameDecides) {
  const struct {
    std::string text;
    std::string context;
  } rows[] = {
      {"login", "technical\ta.a → b.a"},
      {"Paused", "text\ta.paint → c.a"},
      {"Loaded", "debug\ta.a → b.b"},
      {"获得金钱 ", "text\ta.paint → javax.microedition.lcdui.Graphics.drawString in “获得金钱 {n}”"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?", "technical\td.a → font map"},
  };
  for (const auto& row : rows) EXPECT_EQ(context(row.text), row.context) << row.text;
}

TEST_F(KindsGameCliTest, CheckTranslationsTellsWhatTheGamesFontCannotDraw) {
  ASSERT_EQ(RunShell("mkdir -p " + Quoted(dir.file("Kinds.rus"))).code, 0);
  const ShellRun listed = RunShell(cli + " strings " + Quoted(game) + " | grep -P '\\tPaused$' | cut -f2");
  ASSERT_EQ(listed.code, 0);
  const std::string position = listed.out.substr(0, listed.out.find('\n'));
  ASSERT_FALSE(position.empty());
  const std::string side = "[data]\n" + position + "=Пауза\n";
  WriteFileBytes(dir.file("Kinds.rus/a.rus"), {side.begin(), side.end()});
  const ShellRun checked = RunShell(cli + " check-translations " + Quoted(game));
  EXPECT_EQ(checked.code, 1) << checked.out;
  EXPECT_NE(checked.out.find("a.class:" + position + ": the game's font has no П, а, у, з"), std::string::npos)
      << checked.out;
}
}  // namespace
