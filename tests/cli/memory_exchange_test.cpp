/*
 * Drives the command line's `memory import` and `memory export` against TMX files. It checks what
 * they print, where the memory is stored and what they write back. Every run goes through `Cli`,
 * which points XDG_DATA_HOME and HOME into the test's temporary folder so the memory lands there.
 * SetUp writes kTmx before each test. kTmx holds two usable units and one variant with an empty
 * translation.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_jar.h"

namespace fs = std::filesystem;

namespace {
// The first unit carries game and place properties and a segment spanning two lines, with inner
// indentation and a trailing space. The second unit has a German variant with an empty segment,
// which the import reports as left out.
constexpr const char* kTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
  <header creationtool="x" creationtoolversion="1" datatype="plaintext" segtype="sentence" adminlang="en"
          srclang="en" o-tmf="x"/>
  <body>
    <tu><prop type="x-game">Game.jar</prop><prop type="x-place">a.class:1</prop>
      <tuv xml:lang="en"><seg>Line one
  line two </seg></tuv><tuv xml:lang="ru"><seg>Строка раз
  строка два </seg></tuv></tu>
    <tu><tuv xml:lang="en"><seg>取消</seg></tuv><tuv xml:lang="ru"><seg>Отмена</seg></tuv>
      <tuv xml:lang="de"><seg></seg></tuv></tu>
  </body>
</tmx>
)";

class MemoryExchangeTest : public testing::Test {
protected:
  void SetUp() override {
    // The length comes from char_traits because kTmx is a pointer, not an array.
    WriteFileBytes(tmx, {kTmx, kTmx + std::char_traits<char>::length(kTmx)});
  }

  // The command line with its user's folders inside the test's own.
  ShellRun Cli(const std::string& arguments) {
    // Both variables are set so the test can see which one the command honours; the first test
    // expects a data folder and no home folder.
    return RunShell("XDG_DATA_HOME=" + Quoted(dir.file("data")) + " HOME=" + Quoted(dir.file("home")) + " " +
                    std::string(VERDALUNE_CLI) + " " + arguments);
  }

  TempDir dir;
  const std::string tmx = dir.file("in.tmx");
};

TEST_F(MemoryExchangeTest, ImportThenExportKeepsEveryTranslationInTheUsersMemory) {
  const ShellRun imported = Cli("memory import " + Quoted(tmx));
  ASSERT_EQ(imported.code, 0) << imported.out;
  EXPECT_EQ(imported.out, "imported 2, merged 0, kept 0 alternatives, left out 1 (empty translation: 1)\n");
  // The memory is created under XDG_DATA_HOME, and nothing at all is made under HOME.
  EXPECT_TRUE(fs::is_regular_file(dir.file("data/verdalune/memory.sqlite")));
  EXPECT_FALSE(fs::exists(dir.file("home")));

  const std::string exported = dir.file("out.tmx");
  const ShellRun written = Cli("memory export -o " + Quoted(exported));
  ASSERT_EQ(written.code, 0) << written.out;
  EXPECT_EQ(written.out, "exported 2\n");
  const std::vector<uint8_t> bytes = ReadFileBytes(exported);
  const std::string text(bytes.begin(), bytes.end());
  // The segment's newline, indentation and trailing space come back unchanged, as does the place
  // property.
  EXPECT_NE(text.find("<seg>Строка раз\n  строка два </seg>"), std::string::npos) << text;
  EXPECT_NE(text.find("<prop type=\"x-place\">a.class:1</prop>"), std::string::npos) << text;

  // The exported file, into another memory and out again, is the same file.
  const std::string other = dir.file("other.sqlite"), again = dir.file("again.tmx");
  // `--memory` selects a different database file, so this round starts empty. Its report has no
  // left out part because the exported file carries no empty translation.
  const ShellRun reimported = Cli("memory import " + Quoted(exported) + " --memory " + Quoted(other));
  ASSERT_EQ(reimported.code, 0) << reimported.out;
  EXPECT_EQ(reimported.out, "imported 2, merged 0, kept 0 alternatives\n");
  const ShellRun rewritten = Cli("memory export --memory " + Quoted(other) + " -o " + Quoted(again));
  ASSERT_EQ(rewritten.code, 0) << rewritten.out;
  // Equal bytes show that export writes the same contents identically each time.
  EXPECT_EQ(ReadFileBytes(again), bytes);
}

// Two translations of one text, in units without ids or places as other tools write them.
TEST_F(MemoryExchangeTest, AlternativesOfOneTextAreAllKeptAndCountedTruly) {
  const std::string alternatives = dir.file("alternatives.tmx");
  const std::string text =
      "<tmx version=\"1.4\"><header srclang=\"en\" datatype=\"plaintext\" segtype=\"sentence\" adminlang=\"en\" "
      "creationtool=\"t\" creationtoolversion=\"1\" o-tmf=\"t\"/><body>\n"
      "<tu><tuv xml:lang=\"en\"><seg>Back</seg></tuv><tuv xml:lang=\"ru\"><seg>Назад</seg></tuv></tu>\n"
      "<tu><tuv xml:lang=\"en\"><seg>Back</seg></tuv><tuv xml:lang=\"ru\"><seg>Обратно</seg></tuv></tu>\n"
      "</body></tmx>\n";
  WriteFileBytes(alternatives, {text.begin(), text.end()});
  // Both units share the source "Back", so the second is kept as an alternative instead of
  // replacing the first.
  const ShellRun first = Cli("memory import " + Quoted(alternatives));
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(first.out, "imported 2, merged 0, kept 1 alternative\n");
  // Imported a second time, both units match translations already stored and are merged, so no
  // alternative is added.
  const ShellRun again = Cli("memory import " + Quoted(alternatives));
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.out, "imported 2, merged 2, kept 0 alternatives\n");

  const std::string exported = dir.file("out.tmx");
  const ShellRun written = Cli("memory export -o " + Quoted(exported));
  ASSERT_EQ(written.code, 0) << written.out;
  EXPECT_EQ(written.out, "exported 2\n");
  const std::vector<uint8_t> bytes = ReadFileBytes(exported);
  const std::string back(bytes.begin(), bytes.end());
  EXPECT_NE(back.find("<seg>Назад</seg>"), std::string::npos) << back;
  EXPECT_NE(back.find("<seg>Обратно</seg>"), std::string::npos) << back;
}

TEST_F(MemoryExchangeTest, ABadFileAddsNothingAndNamesItsLine) {
  ASSERT_EQ(Cli("memory import " + Quoted(tmx)).code, 0);
  const std::string bad = dir.file("bad.tmx");
  const std::string text = "<tmx version=\"1.4\"><body>\n<tu><tuv xml:lang=\"en\"><seg>New</seg></tuv>"
                           "<tuv xml:lang=\"ru\"><seg>Новый</seg></tuv></tu>\n<tu>\n</body></tmx>\n";
  WriteFileBytes(bad, {text.begin(), text.end()});
  const ShellRun refused = Cli("memory import " + Quoted(bad));
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find("Unable to read the TMX file " + bad), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find(bad + ":4: "), std::string::npos) << refused.out;
  const ShellRun exported = Cli("memory export -o " + Quoted(dir.file("out.tmx")));
  // Still two entries: the well-formed unit before the broken one was not imported either, so the
  // whole file is refused.
  EXPECT_EQ(exported.out, "exported 2\n");
}

TEST_F(MemoryExchangeTest, ArgumentsThatMakeNoSenseAreAUsageError) {
  for (const char* arguments : {"memory", "memory import", "memory export", "memory export out.tmx", "memory merge a.tmx",
                                "memory import a.tmx b.tmx", "memory import a.tmx --memory"}) {
    const ShellRun run = Cli(arguments);
    // Exit code 2 marks a usage error, and each run prints the usage text.
    EXPECT_EQ(run.code, 2) << arguments << "\n" << run.out;
    EXPECT_NE(run.out.find("memory import FILE.tmx"), std::string::npos) << arguments;
  }
  // No data folder means none of these runs created a memory before rejecting its arguments.
  EXPECT_FALSE(fs::exists(dir.file("data")));
}
}  // namespace
