/*
 * Drives the command-line program end to end on a small game. Each test builds and packs the game
 * in its own temporary directory, then runs export, import, apply, strings and carry as shell
 * commands, checking exit codes, printed reports and the files left behind. Catalogs pass through
 * the gettext tools (msgen, msgfmt, msgcmp, msgcat) and sed, so an independent reader checks the
 * program's PO output. Side files next to the game, such as Game.rus or Game.de, are what import
 * writes and apply reads, and several tests require that a refused command leaves none behind.
 * Running the rebuilt jar with RunGame and comparing its printed text shows a translation reached
 * the game byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_program.h"
#include "support/game_jar.h"

namespace fs = std::filesystem;

namespace {
// The game's texts as a translator sends them back: Cyrillic with guillemets, quotes, leading
// spaces and a line break; CJK; Greek.
const std::string kTranslatedRun = "  «Привет»,\n\"путник\"\n再见\nΒαθιά μέσα\n3\n";

// What a translation tool does with the exported template: msgen copies each text into its
// translation, then the translator's work replaces them.
const std::string kTranslate =
    R"(s/^msgstr "Hello, traveller"$/msgstr "  «Привет»,\\n\\"путник\\""/)" "\n"
    R"(s/^msgstr "Farewell"$/msgstr "再见"/)" "\n"
    R"(s/^msgstr "Deep inside"$/msgstr "Βαθιά μέσα"/)" "\n";

class ExchangeTest : public testing::Test {
protected:
  // Both steps are ASSERTs, so a failure stops the test before any command runs against a missing
  // jar, and the shell output is printed to show why.
  void SetUp() override {
    const ShellRun compiled = CompileGame(dir);
    ASSERT_EQ(compiled.code, 0) << compiled.out;
    const ShellRun packed = PackGame(dir);
    ASSERT_EQ(packed.code, 0) << packed.out;
  }

  // Joins the program path and the arguments with one space; the line goes through the shell,
  // which is why every path is passed through Quoted.
  ShellRun Cli(const std::string& arguments) { return RunShell(cli + " " + arguments); }

  // Exports the game's template and fills it with msgen and the sed script `edits`.
  void TranslateCatalog(const std::string& edits) {
    const ShellRun exported = Cli("export " + Quoted(game) + " -o " + Quoted(pot));
    ASSERT_EQ(exported.code, 0) << exported.out;
    const std::string script = dir.file("translate.sed");
    WriteFileBytes(script, {edits.begin(), edits.end()});
    // msgen fills each msgstr with its own msgid, so the sed patterns can match the English text
    // on the msgstr line, as in msgstr "Farewell" becoming msgstr "再见"; a message no pattern names
    // keeps its English copy instead of staying empty. sed -i then edits game.po in place.
    const ShellRun filled =
        RunShell("msgen " + Quoted(pot) + " -o " + Quoted(po) + " && sed -i -f " + Quoted(script) + " " + Quoted(po));
    ASSERT_EQ(filled.code, 0) << filled.out;
  }

  // dir must be declared before the paths, because members are initialised in declaration order
  // and the paths are built from dir.file.
  TempDir dir;
  const std::string game = dir.file("Game.jar"), pot = dir.file("game.pot"), po = dir.file("game.po");
};

TEST_F(ExchangeTest, ExportTranslateImportApplyRunsTheGameWithEveryTextExact) {
  ASSERT_NO_FATAL_FAILURE(TranslateCatalog(kTranslate));
  // msgfmt --check validates both the template and the filled catalog, with its output discarded
  // to /dev/null, so only the exit code counts.
  const ShellRun checked = RunShell("msgfmt --check -o /dev/null " + Quoted(pot) + " && msgfmt --check -o /dev/null " + Quoted(po));
  EXPECT_EQ(checked.code, 0) << checked.out;

  // Importing the template itself: every msgstr is empty, so all five messages are counted as
  // skipped empty and nothing is applied.
  const ShellRun untranslated = Cli("import " + Quoted(pot) + " " + Quoted(game));
  EXPECT_EQ(untranslated.code, 0) << untranslated.out;
  // The three literals, and the game's name and label from its JAD.
  EXPECT_NE(untranslated.out.find("applied 0, 0 to review, skipped 0 fuzzy, skipped 5 empty, 0 mismatched"), std::string::npos)
      << untranslated.out;

  // Straight from the catalog: no side file is read or written.
  const ShellRun direct = Cli("apply " + Quoted(game) + " --po " + Quoted(po) + " -o " + Quoted(dir.file("Po.jar")));
  ASSERT_EQ(direct.code, 0) << direct.out;
  // The game's printed lines must match the translations exactly, including the two leading
  // spaces, the guillemets, the quote marks and the line break that kTranslate writes as escaped
  // \n and \" in the catalog.
  EXPECT_EQ(RunGame(dir.file("Po.jar")).out, kTranslatedRun);
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));

  // New side files are Windows-1251 unless asked otherwise, and it lacks CJK and Greek.
  const ShellRun refused = Cli("import " + Quoted(po) + " " + Quoted(game));
  // Exit code 1 marks a refused import; the report names the message and shows what the code page
  // would keep, two question marks for the CJK text.
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find("b.class:0: the side file keeps \"??\" of \"再见\""), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("nothing written"), std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));

  // With --encoding utf-8 the new side files can hold every script, so all five messages are
  // applied: the three literals and the game's name and label.
  const ShellRun imported = Cli("import --encoding utf-8 " + Quoted(po) + " " + Quoted(game));
  ASSERT_EQ(imported.code, 0) << imported.out;
  EXPECT_NE(imported.out.find("applied 5, 0 to review, skipped 0 fuzzy, skipped 0 empty, 0 mismatched"), std::string::npos)
      << imported.out;
  // Without --po, apply reads the side files import just wrote and must give the same run as
  // applying the catalog directly.
  const ShellRun applied = Cli("apply " + Quoted(game) + " -o " + Quoted(dir.file("Out.jar")));
  ASSERT_EQ(applied.code, 0) << applied.out;
  EXPECT_EQ(RunGame(dir.file("Out.jar")).out, kTranslatedRun);

  // The translations come back out of the side files as they went in.
  const std::string back = dir.file("back.po");
  // export --translated writes the side files' texts back out as msgstr values.
  const ShellRun exported = Cli("export --translated " + Quoted(game) + " -o " + Quoted(back));
  ASSERT_EQ(exported.code, 0) << exported.out;
  // msgcmp checks that back.po and game.po hold the same messages; then msgcat sorts and unwraps
  // each catalog, and grep keeps every msgctxt with the four lines after it, back.po's part first
  // and game.po's after, in one output.
  const ShellRun compared = RunShell("msgcmp --use-untranslated " + Quoted(back) + " " + Quoted(po) + " && msgcat --no-location --no-wrap -s " +
                                     Quoted(back) + " | grep -A4 '^msgctxt' && msgcat --no-location --no-wrap -s " +
                                     Quoted(po) + " | grep -A4 '^msgctxt'");
  ASSERT_EQ(compared.code, 0) << compared.out;
  // Equal halves mean both catalogs gave the same lines; if the two parts differed in length, the
  // split would miss their boundary and the comparison fails as well.
  const std::size_t half = compared.out.size() / 2;
  EXPECT_EQ(compared.out.substr(0, half), compared.out.substr(half)) << compared.out;
  // The greeting is expected as an empty first string followed by one string per line, split after
  // its escaped \n, with the quote marks still escaped.
  EXPECT_NE(compared.out.find("msgstr \"\"\n\"  «Привет»,\\n\"\n\"\\\"путник\\\"\"\n"), std::string::npos)
      << compared.out;
}

// A translation into another language: its catalog says so (a template, for any language, names
// none), its side files are its own and in UTF-8, and a catalog of one language never lands in
// another's side files.
TEST_F(ExchangeTest, AnotherLanguageHasItsOwnCatalogHeaderAndSideFiles) {
  const std::string german = dir.file("de.po"), script = dir.file("translate.sed");
  // Asked for deu, the catalog's header still names de, and it carries a Plural-Forms line for two
  // forms.
  const ShellRun exported = Cli("export --translated --lang deu " + Quoted(game) + " -o " + Quoted(german));
  ASSERT_EQ(exported.code, 0) << exported.out;
  const std::vector<uint8_t> header = ReadFileBytes(german);
  const std::string text(header.begin(), header.end());
  EXPECT_NE(text.find("\"Language: de\\n\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\""), std::string::npos) << text;
  // A template stays open to any language: the same --lang gives an empty Language field and no
  // Plural-Forms line at all.
  const ShellRun templated = Cli("export --lang de " + Quoted(game) + " -o " + Quoted(pot));
  ASSERT_EQ(templated.code, 0) << templated.out;
  const std::vector<uint8_t> templateBytes = ReadFileBytes(pot);
  const std::string templateText(templateBytes.begin(), templateBytes.end());
  EXPECT_NE(templateText.find("\"Language: \\n\""), std::string::npos) << templateText;
  EXPECT_EQ(templateText.find("Plural-Forms"), std::string::npos) << templateText;
  WriteFileBytes(script, {kTranslate.begin(), kTranslate.end()});
  // msgen reads and writes the same file here, filling the German catalog's msgstr lines with
  // their English texts before sed puts in the translations; msgfmt then checks the result.
  const ShellRun filled = RunShell("msgen " + Quoted(german) + " -o " + Quoted(german) + " && sed -i -f " + Quoted(script) +
                                   " " + Quoted(german) + " && msgfmt --check -o /dev/null " + Quoted(german));
  ASSERT_EQ(filled.code, 0) << filled.out;

  // The catalog's language, de, is not the one the game is translated into, ru, so import refuses
  // with exit 1, says which --lang to give and writes no Russian side file.
  const ShellRun refused = Cli("import " + Quoted(german) + " " + Quoted(game));
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find("holds translations into de, and this game is translated into ru. Give --lang de"),
            std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));

  // UTF-8 side files without asking: Windows-1251 is Russian's.
  const ShellRun imported = Cli("import --lang de " + Quoted(german) + " " + Quoted(game));
  ASSERT_EQ(imported.code, 0) << imported.out;
  // The German side files go under Game.de with the class's name, so b.rus is expected there, and
  // still no Game.rus is made.
  EXPECT_TRUE(fs::is_regular_file(dir.file("Game.de/b.rus")));
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));
  const ShellRun applied = Cli("apply " + Quoted(game) + " --lang de -o " + Quoted(dir.file("Out.jar")));
  ASSERT_EQ(applied.code, 0) << applied.out;
  EXPECT_EQ(RunGame(dir.file("Out.jar")).out, kTranslatedRun);
  // No Russian side file exists, so apply without --lang has no translation to use and must end
  // with a nonzero code.
  const ShellRun russian = Cli("apply " + Quoted(game) + " -o " + Quoted(dir.file("Ru.jar")));
  EXPECT_NE(russian.code, 0) << "no Russian side file gives a translation: " << russian.out;
}

TEST_F(ExchangeTest, ALanguageThatIsNoTagIsAUsageError) {
  // Each command misuses --lang: a tag that climbs out of its directory, the game's own path taken
  // as the tag, and --lang given twice to carry.
  for (const char* arguments : {"export --lang ../de GAME -o x.po", "strings --lang GAME", "carry --lang de --lang uk GAME GAME"}) {
    std::string command = arguments;
    // Every command has a first GAME; only carry names the game twice, so the second replacement
    // happens just for it.
    command.replace(command.find("GAME"), 4, Quoted(game));
    if (const std::size_t second = command.find("GAME"); second != std::string::npos) command.replace(second, 4, Quoted(game));
    const ShellRun run = Cli(command);
    // Exit code 2, not 1, marks a usage error, and export must not have created x.po before
    // refusing.
    EXPECT_EQ(run.code, 2) << command << "\n" << run.out;
    EXPECT_NE(run.out.find("--lang needs a language tag"), std::string::npos) << command << "\n" << run.out;
  }
  EXPECT_FALSE(fs::exists(dir.file("x.po")));
}

TEST_F(ExchangeTest, ImportKeepsFuzzyToReviewSkipsChangedMessagesAndKeepsAWindows1251SideFileUnlessLossy) {
  // The edits put CJK text into a.class:0's translation, change Farewell's msgid so it no longer
  // matches b.class's literal, and insert a fuzzy flag above com/x/B.class:0's msgctxt with sed's
  // i command.
  ASSERT_NO_FATAL_FAILURE(TranslateCatalog(
      R"(s/^msgstr "Hello, traveller"$/msgstr "Привет, 旅人"/)" "\n"
      R"(s/^msgid "Farewell"$/msgid "Farewell!"/)" "\n"
      R"(s/^msgstr "Farewell"$/msgstr "Прощай"/)" "\n"
      R"(/^msgctxt "com\/x\/B.class:0"$/i #, fuzzy)" "\n"));
  // "Здравствуй" in Windows-1251: the side file that is there keeps its code page.
  const std::string side = dir.file("Game.rus/a.rus");
  fs::create_directories(dir.file("Game.rus"));
  // The existing side file has CR LF line ends under a [data] section, with key 0 for the
  // literal's position.
  const std::string classic = "[data]\r\n0=\xC7\xE4\xF0\xE0\xE2\xF1\xF2\xE2\xF3\xE9\r\n";
  WriteFileBytes(side, {classic.begin(), classic.end()});

  const ShellRun refused = Cli("import --encoding utf-8 " + Quoted(po) + " " + Quoted(game));
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find("a.class:0: the side file keeps \"Привет, ??\" of \"Привет, 旅人\""), std::string::npos)
      << refused.out;
  EXPECT_EQ(ReadFileBytes(side), std::vector<uint8_t>(classic.begin(), classic.end()));

  // --lossy accepts the question marks; the changed message is reported as not applied but does
  // not stop the import.
  const ShellRun lossy = Cli("import --lossy " + Quoted(po) + " " + Quoted(game));
  ASSERT_EQ(lossy.code, 0) << lossy.out;
  EXPECT_NE(lossy.out.find("b.class:0: not applied: the literal's text is now \"Farewell\""), std::string::npos)
      << lossy.out;
  // a.class:0, the fuzzy com/x/B.class:0, and the game's name and label, which msgen gives their own texts.
  EXPECT_NE(lossy.out.find("applied 4, 1 to review, skipped 0 fuzzy, skipped 0 empty, 1 mismatched"), std::string::npos)
      << lossy.out;
  // strings --json shows the lossy text as it is now stored in the side file.
  const ShellRun listed = Cli("strings --json " + Quoted(game));
  EXPECT_NE(listed.out.find("\"translation\": \"Привет, ??\""), std::string::npos) << listed.out;
  const std::vector<uint8_t> bytes = ReadFileBytes(dir.file("Game.rus/com/x/B.rus"));
  const std::string bSide(bytes.begin(), bytes.end());
  // The fuzzy message is applied but marked in its side file by a [review] entry under the same
  // key.
  EXPECT_NE(bSide.find("[review]\r\n0=needed\r\n"), std::string::npos) << bSide;

  // --skip-fuzzy drops the fuzzy message instead: applied falls from 4 to 3, review from 1 to 0,
  // and skipped fuzzy becomes 1.
  const ShellRun skipping = Cli("import --lossy --skip-fuzzy " + Quoted(po) + " " + Quoted(game));
  ASSERT_EQ(skipping.code, 0) << skipping.out;
  EXPECT_NE(skipping.out.find("applied 3, 0 to review, skipped 1 fuzzy, skipped 0 empty, 1 mismatched"),
            std::string::npos)
      << skipping.out;
}

TEST_F(ExchangeTest, ABadCatalogIsToldWithItsLineAndNothingIsWritten) {
  const std::string bad = dir.file("bad.po");
  const std::string text = "msgctxt \"a.class:0\"\nmsgid \"Hello, traveller\"\nmsgstr \"Привет\"\nmsgid";
  WriteFileBytes(bad, {text.begin(), text.end()});
  // Both import and apply --po read the catalog, so both must name the file and line and exit with
  // 1.
  for (const std::string& command : {"import " + Quoted(bad) + " " + Quoted(game),
                                     "apply " + Quoted(game) + " --po " + Quoted(bad) + " -o " + Quoted(dir.file("Out.jar"))}) {
    const ShellRun refused = Cli(command);
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.out.find(bad + ":4: syntax error"), std::string::npos) << refused.out;
  }
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));
  EXPECT_FALSE(fs::exists(dir.file("Out.jar")));
}

// A translation longer than a class file's 65535 bytes of text is refused when it comes in, not
// when the game is built: the message is named and nothing is written.
TEST_F(ExchangeTest, ATranslationNoClassCanHoldIsRefusedAtImport) {
  // 70000 bytes of x exceed 65535, the most a class file's two-byte length field allows for one
  // text. The valid "Bye" for b.class:0 is not written either, so one bad message rejects the
  // whole catalog.
  const std::string text = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "msgctxt \"b.class:0\"\nmsgid \"Farewell\"\nmsgstr \"Bye\"\n\n"
                           "msgctxt \"a.class:0\"\nmsgid \"Hello, traveller\"\nmsgstr \"" +
                           std::string(70000, 'x') + "\"\n";
  WriteFileBytes(po, {text.begin(), text.end()});
  const std::string out = Quoted(dir.file("Out.jar"));
  for (const std::string& command :
       {"import " + Quoted(po) + " " + Quoted(game), "apply " + Quoted(game) + " --po " + Quoted(po) + " -o " + out}) {
    const ShellRun refused = Cli(command);
    EXPECT_EQ(refused.code, 1) << command;
    // Failure output is cut to 2000 characters, because the report may quote the 70000-byte text.
    EXPECT_NE(refused.out.find("a.class:0: not applied: the translation takes 70000 bytes in a class file"),
              std::string::npos)
        << refused.out.substr(0, 2000);
    EXPECT_NE(refused.out.find("nothing written"), std::string::npos) << refused.out.substr(0, 2000);
  }
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));
  EXPECT_FALSE(fs::exists(dir.file("Out.jar")));
}

TEST_F(ExchangeTest, ExportOffersTechnicalLiteralsOnlyWithAll) {
  const std::string cls = dir.file("classes/T.class");
  const std::string source = dir.file("T.java");
  // Class.forName takes "java.lang.String" as a class name, a technical literal, while "Done" is
  // ordinary text.
  const std::string java =
      "public class T { public static void main(String[] a) throws Exception {"
      " new java.io.PrintWriter(System.out, true).println(Class.forName(\"java.lang.String\").getName() + \"Done\"); } }";
  WriteFileBytes(source, {java.begin(), java.end()});
  ASSERT_EQ(RunShell(std::string(JAVAC) + " -d " + Quoted(dir.file("classes")) + " " + Quoted(source)).code, 0);
  const ShellRun plain = Cli("export " + Quoted(cls) + " -o " + Quoted(pot));
  ASSERT_EQ(plain.code, 0) << plain.out;
  const ShellRun all = Cli("export --all " + Quoted(cls) + " -o " + Quoted(po));
  ASSERT_EQ(all.code, 0) << all.out;
  // grep -c over two files prints each one as path:count, so the plain export must hold one
  // message and the --all export two; grep -h -B4 then prints the four lines above the technical
  // literal's msgid.
  const ShellRun grepped = RunShell("grep -c '^msgctxt' " + Quoted(pot) + " " + Quoted(po) + "; grep -h -B4 'java.lang.String\"' " + Quoted(po));
  EXPECT_NE(grepped.out.find(pot + ":1\n"), std::string::npos) << grepped.out;
  EXPECT_NE(grepped.out.find(po + ":2\n"), std::string::npos) << grepped.out;
  // Those lines give the literal's kind, the call that uses it and the method it sits in, ahead of
  // a msgctxt that begins with T.class:.
  EXPECT_NE(grepped.out.find("#. kind: technical\n#. use: T.main → java.lang.Class.forName\n#: T.class:main\nmsgctxt \"T.class:"),
            std::string::npos)
      << grepped.out;
}
// A game whose texts are all of one kind, "Back" in two classes: by text, each text is one message
// under the kind, every place in its comments, and its translation reaches both places.
TEST_F(ExchangeTest, ByTextGivesEachTextOnceAndItsTranslationToEveryPlace) {
  const std::string many = dir.file("many"), jar = dir.file("Many.jar"), byText = dir.file("many.po");
  fs::create_directories(many + "/classes");
  const std::string java =
      "public class a { static final java.io.PrintWriter OUT = new java.io.PrintWriter(System.out, true);\n"
      "  public static void main(String[] args) { OUT.println(\"Back\"); OUT.println(\"Start\"); n.show();"
      " OUT.println(\"Quit\"); } }\n"
      "class n { static void show() { a.OUT.println(\"Back\"); } }\n";
  WriteFileBytes(many + "/a.java", {java.begin(), java.end()});
  // zip -X -D leaves out extra file attributes and directory entries, so the jar holds just the
  // two classes.
  const ShellRun built = RunShell(std::string(JAVAC) + " -d " + Quoted(many + "/classes") + " " + Quoted(many + "/a.java") +
                                  " && cd " + Quoted(many + "/classes") + " && zip -q -X -D " + Quoted(jar) + " a.class n.class");
  ASSERT_EQ(built.code, 0) << built.out;

  // --by-text merges equal texts: Back, Start and Quit make 3 messages, though Back appears in
  // both classes.
  const ShellRun exported = Cli("export --by-text " + Quoted(jar) + " -o " + Quoted(pot));
  ASSERT_EQ(exported.code, 0) << exported.out;
  EXPECT_NE(exported.out.find("exported 3 messages"), std::string::npos) << exported.out;
  // grep -B8 shows the comments above Back's msgid, which must name one place in a.class and the
  // one at n.class:0.
  const ShellRun back = RunShell("msgfmt --check -o /dev/null " + Quoted(pot) + " && grep -B8 '^msgid \"Back\"' " + Quoted(pot));
  ASSERT_EQ(back.code, 0) << back.out;
  EXPECT_NE(back.out.find("#. at: a.class:"), std::string::npos) << back.out;
  EXPECT_NE(back.out.find("#. at: n.class:0\n"), std::string::npos) << back.out;

  // Each sed block matches a msgid line, reads the next line with n and replaces it whole with the
  // translated msgstr, whatever that line held before.
  const std::string script = dir.file("many.sed"),
                    edits = "/^msgid \"Back\"$/{n;s/.*/msgstr \"Назад\"/}\n/^msgid \"Start\"$/{n;s/.*/msgstr \"Начать\"/}\n"
                            "/^msgid \"Quit\"$/{n;s/.*/msgstr \"Выход\"/}\n";
  WriteFileBytes(script, {edits.begin(), edits.end()});
  const ShellRun filled = RunShell("sed -f " + Quoted(script) + " " + Quoted(pot) + " > " + Quoted(byText) +
                                   " && msgfmt --check -o /dev/null " + Quoted(byText));
  ASSERT_EQ(filled.code, 0) << filled.out;
  // Each merged message still counts once per place: Back's two places plus Start and Quit give
  // applied 4.
  const ShellRun imported = Cli("import --encoding utf-8 " + Quoted(byText) + " " + Quoted(jar));
  ASSERT_EQ(imported.code, 0) << imported.out;
  EXPECT_NE(imported.out.find("applied 4, 0 to review, skipped 0 fuzzy, skipped 0 empty, 0 mismatched"), std::string::npos)
      << imported.out;
  const ShellRun applied = Cli("apply " + Quoted(jar) + " -o " + Quoted(dir.file("ManyOut.jar")));
  ASSERT_EQ(applied.code, 0) << applied.out;
  // main prints Back and Start, calls n.show, which prints Back again, then prints Quit, so both
  // places of Back must show the one translation.
  EXPECT_EQ(RunGame(dir.file("ManyOut.jar")).out, "Назад\nНачать\nНазад\nВыход\n");
}

}  // namespace
