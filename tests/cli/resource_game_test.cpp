/*
 * Checks how the command line handles a game whose texts live in resources beside its classes: a
 * properties file, a help text in GBK, a data file and the manifest. SetUp builds the game with
 * BuildResourceGame, and RunResourceGame runs a rebuilt jar so its printed texts can be compared.
 * The tests list the texts and apply translations from side files under Game.rus. They also refuse
 * a translation the resource's charset cannot hold, and fail on a resource whose name leads out of
 * the side folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_program.h"
#include "support/resource_game.h"

namespace fs = std::filesystem;

namespace {
// "帮助\n按5键开始\n" in GBK.
const std::vector<uint8_t> kHelpGbk = {0xb0, 0xef, 0xd6, 0xfa, 0x0a, 0xb0, 0xb4, 0x35,
                                       0xbc, 0xfc, 0xbf, 0xaa, 0xca, 0xbc, 0x0a};

class ResourceGameCliTest : public testing::Test {
protected:
  void SetUp() override {
    const ShellRun built = BuildResourceGame(dir, kHelpGbk);
    ASSERT_EQ(built.code, 0) << built.out;
  }

  TempDir dir;
  const std::string game = dir.file("Game.jar");
};

TEST_F(ResourceGameCliTest, StringsListsTheResourcesTextsAfterTheClasses) {
  const ShellRun listed = RunShell(cli + " strings " + Quoted(game));
  ASSERT_EQ(listed.code, 0) << listed.out;
  // Each row gives the file, the text's position, one more field and the text, with each resource
  // decoded in its own charset.
  for (const std::string line : {"m.properties\t1\t0\tSaír", "help.txt\t1\t0\t按5键开始", "d.dat\t3\t0\tStops arrows",
                                 "META-INF/MANIFEST.MF\t2\t0\tUma aventura"}) {
    EXPECT_NE(listed.out.find(line + "\n"), std::string::npos) << line << "\n" << listed.out;
  }
  // Class literals are listed before any resource text.
  EXPECT_LT(listed.out.find("r.class\t"), listed.out.find("m.properties\t"));
}

TEST_F(ResourceGameCliTest, ApplyTranslatesResourcesFromTheirSideFilesAndTheGameRuns) {
  // A resource's side file is its full name plus .rus, nested the same way, as META-INF shows.
  WriteText(dir.file("Game.rus/m.properties.rus"), "[data]\r\n0=Play\r\n");
  WriteText(dir.file("Game.rus/d.dat.rus"), "[data]\r\n2=Щит\r\n");
  WriteText(dir.file("Game.rus/help.txt.rus"), "[data]\r\n0=说明\r\n");
  WriteText(dir.file("Game.rus/META-INF/MANIFEST.MF.rus"), "[data]\r\n0=Приключение\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  const ShellRun ran = RunResourceGame(out);
  ASSERT_EQ(ran.code, 0) << ran.out;
  // Text 0 of the properties and help files and text 2 of the data file are replaced in the
  // output; every other line stays as built.
  EXPECT_EQ(ran.out, "Play\nSaír\nInstruções\n说明\n按5键开始\n\n100 Sword 10 Cuts well\n101 Щит 20 Stops arrows\n");
  const std::vector<uint8_t> jad = ReadFileBytes(dir.file("Out.jad"));
  // The manifest's translation also reaches the JAD written beside the output jar, as its
  // MIDlet-Name line.
  EXPECT_NE(std::string(jad.begin(), jad.end()).find("MIDlet-Name: Приключение\r\n"), std::string::npos);
}

TEST_F(ResourceGameCliTest, ApplyRefusesATranslationTheCharsetCannotHoldAndSaysWhatFixesIt) {
  WriteText(dir.file("Game.rus/m.properties.rus"), "[data]\r\n0=Играть\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun refused = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  EXPECT_NE(refused.code, 0) << refused.out;
  EXPECT_NE(refused.out.find("ISO-8859-1 has no"), std::string::npos) << refused.out;
  // The message names the charset literal in q.class that chooses the encoding, so the user knows
  // which literal to translate.
  EXPECT_NE(refused.out.find("\"ISO8859_1\" of q.class"), std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(out));

  // The fix: the game's charset literal translated to UTF-8 in its class's side file.
  const ShellRun listed = RunShell(cli + " strings " + Quoted(dir.file("classes/q.class")));
  const std::size_t at = listed.out.find("\tISO8859_1\n");
  ASSERT_NE(at, std::string::npos) << listed.out;
  // Cuts from the start of the line holding the literal up to the literal; the first tab-separated
  // field of that line is the key for q.rus.
  const std::string position = listed.out.substr(0, at).substr(listed.out.rfind('\n', at) + 1);
  // A class's side file drops the .class suffix, unlike resources, which keep their full name.
  WriteText(dir.file("Game.rus/q.rus"), "[data]\r\n" + position.substr(0, position.find('\t')) + "=UTF-8\r\n");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  const ShellRun ran = RunResourceGame(out);
  ASSERT_EQ(ran.code, 0) << ran.out;
  // Only the first line is compared: with the charset literal now "UTF-8", the Cyrillic properties
  // text reads back in full.
  EXPECT_EQ(ran.out.substr(0, ran.out.find('\n')), "Играть");
}
// A resource renamed, in both headers, to climb out of the side folder: its texts are never
// counted as applied, and both import and apply name each one left out and exit 1.
TEST_F(ResourceGameCliTest, ImportAndApplyNameEveryTextOfAResourceOutsideTheSideFolderAndFail) {
  std::vector<uint8_t> bytes = ReadFileBytes(game);
  const std::string from = "help.txt", to = "../h.txt";
  // Every occurrence is overwritten in place. Both names are eight bytes long, so the zip's
  // offsets and lengths stay valid.
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end();) {
    at = std::copy(to.begin(), to.end(), at);
  }
  const std::string evil = dir.file("Evil.jar"), po = dir.file("all.po");
  WriteFileBytes(evil, bytes);
  // msgen fills each translation with its source, so every message carries something to import.
  const ShellRun exported = RunShell(cli + " export " + Quoted(evil) + " -o " + Quoted(po) + " && msgen -o " + Quoted(po) +
                                     " " + Quoted(po));
  ASSERT_EQ(exported.code, 0) << exported.out;
  for (const std::string& command : {"import --encoding utf-8 " + Quoted(po) + " " + Quoted(evil),
                                    "apply " + Quoted(evil) + " --po " + Quoted(po) + " -o " + Quoted(dir.file("Out.jar"))}) {
    const ShellRun run = RunShell(cli + " " + command + " 2>&1");
    EXPECT_EQ(run.code, 1) << command << "\n" << run.out;
    EXPECT_NE(run.out.find("../h.txt: Its texts are listed but cannot be translated: its name leads outside the side folder."),
              std::string::npos)
        << run.out;
    std::size_t named = 0;
    // Counts the per-text lines; both texts of the renamed resource must be named.
    for (std::size_t at = 0; (at = run.out.find(": left out: its texts cannot be translated: its name leads outside", at)) !=
                             std::string::npos;
         ++at) {
      ++named;
    }
    EXPECT_EQ(named, 2u) << command << "\n" << run.out;
    EXPECT_NE(run.out.find(", left out 2 that cannot be written"), std::string::npos) << run.out;
  }
  // No side file was written next to the side folder.
  EXPECT_FALSE(fs::exists(dir.file("h.txt.rus")));
}
}  // namespace
