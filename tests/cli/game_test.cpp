/*
 * Runs the built command-line program end to end against a small game. Before every test the
 * fixture compiles the classes and packs them into Game.jar. Each test then drives commands such
 * as apply, strings, check, export and check-translations through the shell, and checks exit
 * codes, substrings of the printed output and which files exist afterwards. Side files are written
 * under Game.rus next to the jar, or under a folder named on the command line, so each test sets
 * up only the translations it needs. Tests share nothing but the fixture's per-test temporary
 * directory, so message wording is what ties them to the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "cli_program.h"
#include "support/game_jar.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
// "Глубоко внутри" in Windows-1251, the classic side file's code page.
const std::string kDeepInside1251 = "\xC3\xEB\xF3\xE1\xEE\xEA\xEE \xE2\xED\xF3\xF2\xF0\xE8";

// The game of a, b, c and com/x/B in a jar with its JAD, and the translator's side files for a
// (UTF-8, Cyrillic and CJK) and com/x/B (Windows-1251); b has none and stays as it is.
class GameCliTest : public testing::Test {
protected:
  // Compiling and packing happen again for every test, so no test sees another's changes to the
  // jar or its side files; a failed build stops the test with the shell output shown.
  void SetUp() override {
    const ShellRun compiled = CompileGame(dir);
    ASSERT_EQ(compiled.code, 0) << compiled.out;
    const ShellRun packed = PackGame(dir);
    ASSERT_EQ(packed.code, 0) << packed.out;
  }

  // Side files mirror the class paths under the folder, with a.rus for a.class and com/x/B.rus for
  // com/x/B.class. Each has CRLF line ends and a [data] section whose key 0 is the class's first
  // literal. a.rus is written as UTF-8 and B.rus as the raw Windows-1251 bytes.
  void WriteSideFiles(const std::string& folder) {
    WriteText(folder + "/a.rus", "[data]\r\n0=Привет, 旅人\r\n");
    WriteText(folder + "/com/x/B.rus", "[data]\r\n0=" + kDeepInside1251 + "\r\n");
  }

  // Members initialise in declaration order, and game is derived from dir, so dir must stay
  // declared first.
  TempDir dir;
  const std::string game = dir.file("Game.jar");
};

// With no folder argument, apply looks for side files in Game.rus beside the jar. "applied 2
// translations" counts key 0 of a.rus and of B.rus; b has no side file and keeps its text.
TEST_F(GameCliTest, ApplyWritesATranslatedGameThatRunsWithItsJadAndNoSideFile) {
  WriteSideFiles(dir.file("Game.rus"));
  const std::vector<uint8_t> source = ReadFileBytes(game), sideA = ReadFileBytes(dir.file("Game.rus/a.rus"));
  fs::create_directories(dir.file("out"));
  const std::string out = dir.file("out/Out.jar");

  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  EXPECT_NE(applied.out.find("read side file " + dir.file("Game.rus/a.rus") + " as UTF-8"), std::string::npos)
      << applied.out;
  EXPECT_NE(applied.out.find("Wrote " + dir.file("out/Out.jad")), std::string::npos) << applied.out;
  EXPECT_NE(applied.out.find("applied 2 translations to " + out), std::string::npos) << applied.out;

  // The translated jar prints a's UTF-8 text, b's untouched literal and B's Windows-1251 text now
  // decoded, so each side file was read in its own encoding.
  const ShellRun ran = RunGame(out);
  EXPECT_EQ(ran.code, 0) << ran.out;
  EXPECT_EQ(ran.out, "Привет, 旅人\nFarewell\nГлубоко внутри\n3\n");
  // The JAD takes the output's stem and folder. Its Jar-URL names only the file, and its Jar-Size
  // must equal the size of the jar actually written, so the JAD is written after the jar is final.
  const std::vector<uint8_t> jadBytes = ReadFileBytes(dir.file("out/Out.jad"));
  const std::string jad(jadBytes.begin(), jadBytes.end());
  EXPECT_NE(jad.find("MIDlet-Jar-URL: Out.jar\r\n"), std::string::npos) << jad;
  EXPECT_NE(jad.find("MIDlet-Jar-Size: " + std::to_string(fs::file_size(out)) + "\r\n"), std::string::npos) << jad;

  // The source jar and the side file keep their bytes, and no side file is created for b or for
  // the output.
  EXPECT_EQ(ReadFileBytes(game), source);
  EXPECT_EQ(ReadFileBytes(dir.file("Game.rus/a.rus")), sideA) << "apply only reads side files";
  EXPECT_FALSE(fs::exists(dir.file("Game.rus/b.rus")));
  EXPECT_FALSE(fs::exists(dir.file("out/Out.rus")));

  // check compares the translated jar with the source and must report all 8 counted classes
  // identical, with none differing or failing.
  const ShellRun checked = RunShell(cli + " check " + Quoted(out) + " " + Quoted(game));
  EXPECT_EQ(checked.code, 0) << checked.out;
  EXPECT_NE(checked.out.find("checked 8 classes: 8 identical, 0 differ, 0 failed"), std::string::npos) << checked.out;
}

// A second positional argument replaces the default Game.rus folder as the source of side files.
TEST_F(GameCliTest, ApplyTakesTheSideFilesFromAnotherFolder) {
  WriteSideFiles(dir.file("translation"));
  const ShellRun applied =
      RunShell(cli + " apply " + Quoted(game) + " " + Quoted(dir.file("translation")) + " -o " + Quoted(dir.file("T.jar")));
  ASSERT_EQ(applied.code, 0) << applied.out;
  EXPECT_EQ(RunGame(dir.file("T.jar")).out, "Привет, 旅人\nFarewell\nГлубоко внутри\n3\n");
}

TEST_F(GameCliTest, ApplyNamesTheUnusableKeysOfEachSideFileAndWritesNothing) {
  WriteSideFiles(dir.file("Game.rus"));
  WriteText(dir.file("Game.rus/com/x/B.rus"), "[data]\r\n0=" + kDeepInside1251 + "\r\n5=x\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun refused = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find(dir.file("Game.rus/com/x/B.rus") + ":3: key \"5\" is beyond the class's 1 literals"),
            std::string::npos)
      << refused.out;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(dir.file("Out.jad")));

  // --ignore-unknown-keys skips the bad key and applies the rest, giving the same game as without
  // it.
  const ShellRun applied = RunShell(cli + " apply --ignore-unknown-keys " + Quoted(game) + " -o " + Quoted(out));
  EXPECT_EQ(applied.code, 0) << applied.out;
  EXPECT_EQ(RunGame(out).out, "Привет, 旅人\nFarewell\nГлубоко внутри\n3\n");
}

// Three refusals. With no side files the exit code is 1. A folder of classes as input is a usage
// error, exit code 2. An output path equal to the input is refused with exit code 1 and leaves the
// jar byte for byte unchanged.
TEST_F(GameCliTest, ApplyRefusesAGameWithoutSideFilesAFolderAndItsOwnSource) {
  const ShellRun none = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(dir.file("Out.jar")));
  EXPECT_EQ(none.code, 1) << none.out;
  EXPECT_NE(none.out.find("no side file gives translations"), std::string::npos) << none.out;
  EXPECT_FALSE(fs::exists(dir.file("Out.jar")));

  const ShellRun folder = RunShell(cli + " apply " + Quoted(dir.file("classes")) + " -o " + Quoted(dir.file("out")));
  EXPECT_EQ(folder.code, 2) << folder.out;
  EXPECT_NE(folder.out.find("a folder's classes are applied one by one"), std::string::npos) << folder.out;

  WriteSideFiles(dir.file("Game.rus"));
  const std::vector<uint8_t> source = ReadFileBytes(game);
  const ShellRun itself = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(game));
  EXPECT_EQ(itself.code, 1) << itself.out;
  EXPECT_NE(itself.out.find("cannot replace its source"), std::string::npos) << itself.out;
  EXPECT_EQ(ReadFileBytes(game), source);
}

// The translated game and its JAD are two files: a name that would make them one is refused,
// from side files and from a catalog alike, and nothing is written.
TEST_F(GameCliTest, ApplyRefusesAnOutputThatWouldBeItsOwnJad) {
  // A minimal gettext catalog: a UTF-8 header entry, then one entry whose msgctxt "a.class:0"
  // addresses a's first literal.
  WriteSideFiles(dir.file("Game.rus"));
  const std::string po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                         "msgctxt \"a.class:0\"\nmsgid \"Hello, traveller\"\nmsgstr \"Hi\"\n";
  WriteText(dir.file("game.po"), po);
  // Both spellings are refused, so the clash with the JAD's name is found without regard to case.
  // Each name is tried with side files and with --po.
  for (const std::string name : {"Out.jad", "OUT.JAD"}) {
    for (const std::string& source : {Quoted(game), Quoted(game) + " --po " + Quoted(dir.file("game.po"))}) {
      const ShellRun refused = RunShell(cli + " apply " + source + " -o " + Quoted(dir.file(name)));
      EXPECT_EQ(refused.code, 1) << refused.out;
      EXPECT_NE(refused.out.find("would be named like its JAD"), std::string::npos) << refused.out;
      EXPECT_FALSE(fs::exists(dir.file(name)));
    }
  }
  // The JAD's name is a link to the game's: the two outputs are one file.
  WriteText(dir.file("Link.jar"), "old");
  // Link.jad is a symlink to Link.jar, so the names differ but the JAD would overwrite the jar.
  // This is refused with a different message, and Link.jar keeps its three bytes "old".
  fs::create_symlink(dir.file("Link.jar"), dir.file("Link.jad"));
  const ShellRun linked = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(dir.file("Link.jar")));
  EXPECT_EQ(linked.code, 1) << linked.out;
  EXPECT_NE(linked.out.find("would both be written to"), std::string::npos) << linked.out;
  EXPECT_EQ(ReadFileBytes(dir.file("Link.jar")), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// A path with a line break would break the line format: it is escaped as the texts are.
TEST_F(GameCliTest, StringsEscapesAClassPathAsItEscapesTexts) {
  // The copy of b.class gets a file name with a newline and a backslash. The listing must escape
  // them as \n and \\, as texts are escaped.
  fs::create_directories(dir.file("odd"));
  fs::copy_file(dir.file("classes/b.class"), dir.file("odd/line\nbreak\\.class"));
  const ShellRun listed = RunShell(cli + " strings " + Quoted(dir.file("odd")));
  ASSERT_EQ(listed.code, 0) << listed.out;
  // Keeps the line up to its second tab, that is the escaped path and position 0.
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\t', listed.out.find('\t') + 1)), "line\\nbreak\\\\.class\t0");
  // A single newline in the whole output shows that the name's line break did not split the
  // record.
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 1) << listed.out;
}

TEST_F(GameCliTest, StringsLeadsEachLineOfAGameWithTheClassPath) {
  // A jar lists a, com/x/B and b and then two MANIFEST.MF lines, while the bare classes folder
  // lists its paths sorted.
  const struct {
    std::string path;
    std::vector<std::string> order;
  } rows[] = {
      // A game ends with its name and its MIDlet's label, from its JAD.
      {game, {"a.class", "com/x/B.class", "b.class", "META-INF/MANIFEST.MF", "META-INF/MANIFEST.MF"}},
      {dir.file("classes"), {"a.class", "b.class", "com/x/B.class"}}};
  // The literal each path's lines must end with; both MANIFEST.MF lines end with "Game".
  const std::map<std::string, std::string> texts = {{"a.class", "Hello, traveller"},
                                                    {"b.class", "Farewell"},
                                                    {"com/x/B.class", "Deep inside"},
                                                    {"META-INF/MANIFEST.MF", "Game"}};
  for (const auto& row : rows) {
    const ShellRun listed = RunShell(cli + " strings " + Quoted(row.path));
    ASSERT_EQ(listed.code, 0) << listed.out;
    std::istringstream lines(listed.out);
    std::vector<std::string> order;
    for (std::string line; std::getline(lines, line);) {
      const std::size_t tab = line.find('\t');
      order.push_back(line.substr(0, tab));
      // Position counts earlier lines with the same path. The first MANIFEST.MF line expects 0 and
      // the second expects 1.
      const auto position = std::count(order.begin(), order.end(), order.back()) - 1;
      // Each line reads path, tab, position, tab, and ends with tab and the literal's text.
      EXPECT_TRUE(line.starts_with(order.back() + "\t" + std::to_string(position) + "\t")) << line;
      EXPECT_TRUE(line.ends_with("\t" + texts.at(order.back()))) << line;
    }
    EXPECT_EQ(order, row.order) << row.path;
  }
}

TEST_F(GameCliTest, CheckReportsEachFailingClassOfAJarByItsEntry) {
  // bad.class holds the class magic and two more bytes, so reading it ends early. zip -X adds it
  // to the packed jar without extra attributes.
  WriteFileBytes(dir.file("classes/bad.class"), {0xCA, 0xFE, 0xBA, 0xBE, 0, 0});
  const ShellRun added = RunShell("cd " + Quoted(dir.file("classes")) + " && zip -q -X " + Quoted(game) + " bad.class");
  ASSERT_EQ(added.code, 0) << added.out;
  WriteText(dir.file("NotAZip.jar"), "not a zip");

  // The first error is reported as jar!entry and the second as the bare path. "checked 6 classes:
  // 4 identical, 0 differ, 2 failed" counts both failures as classes.
  const ShellRun checked = RunShell(cli + " check " + Quoted(game) + " " + Quoted(dir.file("NotAZip.jar")));
  EXPECT_EQ(checked.code, 1) << checked.out;
  EXPECT_NE(checked.out.find(game + "!bad.class: failed: Unexpected end of file."), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find(dir.file("NotAZip.jar") + ": failed: "), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("checked 6 classes: 4 identical, 0 differ, 2 failed, "), std::string::npos) << checked.out;

  // strings exits 1 on the bad entry but still lists the readable classes, so one failure does not
  // stop the listing.
  const ShellRun listed = RunShell(cli + " strings " + Quoted(game));
  EXPECT_EQ(listed.code, 1) << listed.out;
  EXPECT_NE(listed.out.find("verdalune-cli: bad.class: "), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("b.class\t0\t"), std::string::npos) << "the rest is listed: " << listed.out;
}
}  // namespace

// --context appends the literal's kind and its uses to each line. Manifest lines have kind text
// and an empty uses column.
TEST_F(GameCliTest, StringsWithContextAddsTheKindAndTheUsesOfEachLiteral) {
  const ShellRun listed = RunShell(cli + " strings --context " + Quoted(game));
  ASSERT_EQ(listed.code, 0) << listed.out;
  std::istringstream lines(listed.out);
  std::vector<std::string> contexts;
  for (std::string line; std::getline(lines, line);) {
    std::size_t column = 0;
    // Skips four tab-separated fields, so column starts at the kind; the path is put back in front
    // for comparison.
    for (int tabs = 0; tabs < 4; ++tabs) column = line.find('\t', column) + 1;
    contexts.push_back(line.substr(0, line.find('\t')) + " " + line.substr(column));
  }
  EXPECT_EQ(contexts, (std::vector<std::string>{"a.class text\ta.main → java.io.PrintWriter.println",
                                                "com/x/B.class text\tcom.x.B.u", "b.class unknown\tb.t",
                                                "META-INF/MANIFEST.MF text\t", "META-INF/MANIFEST.MF text\t"}));

  const ShellRun plain = RunShell(cli + " strings " + Quoted(dir.file("classes/a.class")));
  const ShellRun context = RunShell(cli + " strings --context " + Quoted(dir.file("classes/a.class")));
  ASSERT_EQ(context.code, 0) << context.out;
  // The single-class listing with --context equals the plain line minus its newline plus the two
  // new columns, so --context only appends.
  EXPECT_EQ(context.out, plain.out.substr(0, plain.out.size() - 1) + "\ttext\ta.main → java.io.PrintWriter.println\n");
}

// A kind kept in a side file stands in for the one found in every listing, and an export without
// --all leaves out what the user marked technical or debug.
TEST_F(GameCliTest, KindsGivenInTheSideFilesCountInListingsAndExports) {
  // A [kinds] section overrides the detected kind. b, listed as unknown without a side file,
  // becomes technical here, and B becomes debug.
  WriteText(dir.file("Game.rus/b.rus"), "[data]\r\n0=\r\n[kinds]\r\n0=technical\r\n");
  WriteText(dir.file("Game.rus/a.rus"), "[data]\r\n0=\r\n[kinds]\r\n0=text\r\n");
  WriteText(dir.file("Game.rus/com/x/B.rus"), "[data]\r\n0=\r\n[kinds]\r\n0=debug\r\n");
  const ShellRun context = RunShell(cli + " strings --context " + Quoted(game));
  ASSERT_EQ(context.code, 0) << context.out;
  EXPECT_NE(context.out.find("\tHello, traveller\ttext\t"), std::string::npos) << context.out;
  EXPECT_NE(context.out.find("\tFarewell\ttechnical\tb.t\n"), std::string::npos) << context.out;
  EXPECT_NE(context.out.find("\tdebug\tcom.x.B.u\n"), std::string::npos) << context.out;

  // stderr is discarded so that only the JSON reaches the parser. classes[1] is com/x/B.class and
  // classes[2] is b.class, in listing order.
  const ShellRun listed = RunShell(cli + " strings --json " + Quoted(game) + " 2>/dev/null");
  ASSERT_EQ(listed.code, 0) << listed.out;
  const nlohmann::json classes = nlohmann::json::parse(listed.out).at("classes");
  EXPECT_EQ(classes[1].at("literals").at(0).at("kind"), "debug");
  EXPECT_EQ(classes[2].at("literals").at(0).at("kind"), "technical");

  // Exports a .pot and returns which of three contexts it holds. The fixed loop order makes the
  // result independent of the catalog's own order.
  const auto exportedContexts = [&](const std::string& options) {
    const ShellRun exported = RunShell(cli + " export " + Quoted(game) + " -o " + Quoted(dir.file("game.pot")) + options);
    EXPECT_EQ(exported.code, 0) << exported.out;
    const std::vector<uint8_t> catalog = ReadFileBytes(dir.file("game.pot"));
    const std::string text(catalog.begin(), catalog.end());
    std::vector<std::string> contexts;
    for (const char* context : {"a.class:0", "com/x/B.class:0", "b.class:0"}) {
      if (text.find("msgctxt \"" + std::string(context) + "\"") != std::string::npos) contexts.emplace_back(context);
    }
    return contexts;
  };
  // Without --all only a's text literal is exported, because the technical and debug ones are left
  // out.
  EXPECT_EQ(exportedContexts(""), std::vector<std::string>{"a.class:0"});
  EXPECT_EQ(exportedContexts(" --all"), (std::vector<std::string>{"a.class:0", "com/x/B.class:0", "b.class:0"}));
}

// a adds a %s conversion, B gains a trailing space, and b's 24-character translation of the
// 8-character "Farewell" gives the ×3.0 ratio. The b.rus file starts with a UTF-8 byte order mark.
TEST_F(GameCliTest, CheckTranslationsReportsEachFindingAndExitsOneUntilClean) {
  WriteText(dir.file("Game.rus/a.rus"), "[data]\r\n0=Привет, %s\r\n");
  WriteText(dir.file("Game.rus/com/x/B.rus"), "[data]\r\n0=" + kDeepInside1251 + " \r\n");
  WriteText(dir.file("Game.rus/b.rus"), "\xEF\xBB\xBF[data]\r\n0=До скорой встречи путник\r\n");
  const ShellRun found = RunShell(cli + " check-translations " + Quoted(game));
  EXPECT_EQ(found.code, 1) << found.out;
  // Findings come out in listing order, one per line, prefixed by path:position.
  EXPECT_EQ(found.out,
            "a.class:0: conversions none in the text, %s in the translation\n"
            "com/x/B.class:0: trailing spaces 0 in the text, 1 in the translation\n"
            "b.class:0: \u00D73.0 as long as the text\n");

  // After the repairs no finding is left, so the exit code is 0 and the output is empty; "Прощай"
  // is 6 of 8 characters and is not flagged.
  WriteText(dir.file("Game.rus/a.rus"), "[data]\r\n0=Привет, 旅人\r\n");
  WriteText(dir.file("Game.rus/com/x/B.rus"), "[data]\r\n0=" + kDeepInside1251 + "\r\n");
  WriteText(dir.file("Game.rus/b.rus"), "\xEF\xBB\xBF[data]\r\n0=Прощай\r\n");
  const ShellRun clean = RunShell(cli + " check-translations " + Quoted(game));
  EXPECT_EQ(clean.code, 0) << clean.out;
  EXPECT_EQ(clean.out, "");
}

TEST_F(GameCliTest, StringsAsJsonGivesEveryClassAndLiteralWithItsTranslation) {
  WriteSideFiles(dir.file("Game.rus"));
  const ShellRun listed = RunShell(cli + " strings --json " + Quoted(game) + " 2>/dev/null");
  ASSERT_EQ(listed.code, 0) << listed.out;
  const nlohmann::json parsed = nlohmann::json::parse(listed.out);
  const nlohmann::json& classes = parsed.at("classes");
  // The two MANIFEST.MF lines of the text listing form one JSON class entry here.
  ASSERT_EQ(classes.size(), 4u);  // the three classes, then the game's name
  EXPECT_EQ(classes[3].at("path"), "META-INF/MANIFEST.MF");
  EXPECT_EQ(classes[0].at("path"), "a.class");
  EXPECT_EQ(classes[1].at("path"), "com/x/B.class");
  const nlohmann::json& hello = classes[0].at("literals").at(0);
  EXPECT_EQ(hello.at("position"), 0);
  EXPECT_GT(hello.at("utf8Index").get<int>(), 0);
  EXPECT_EQ(hello.at("text"), "Hello, traveller");
  EXPECT_EQ(hello.at("kind"), "text");
  EXPECT_EQ(hello.at("translation"), "Привет, 旅人");
  EXPECT_EQ(hello.at("uses"), nlohmann::json::parse(R"([{"method": "a.main", "consumer": "java.io.PrintWriter.println"}])"));
  // b has no side file, so its translation is an empty string, and a use with no known consumer
  // gives null.
  const nlohmann::json& farewell = classes[2].at("literals").at(0);
  EXPECT_EQ(farewell.at("translation"), "");
  EXPECT_EQ(farewell.at("uses"), nlohmann::json::parse(R"([{"method": "b.t", "consumer": null}])"));
}
