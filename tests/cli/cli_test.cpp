/*
 * Runs the built command-line program through a shell against a Greeter class compiled from a Java
 * fixture in a fresh temporary folder, and checks its exit codes, messages and written files. Each
 * GreeterTest compiles the class in SetUp, and most then ask `strings` for the list positions of
 * the literals (Positions) so that the side file Greeter.rus beside the class can be keyed by
 * them. Refusals are expected to exit 1 and leave the class byte-identical, and usage errors to
 * exit 2. An applied class is then run on the JVM or passed to `check` to show that it still
 * loads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>

#include "cli_program.h"
#include "support/temp_dir.h"

namespace {
// Exit status of a shell command and everything it printed, stdout and stderr interleaved.
struct Result {
  int code;
  std::string out;
};

// Runs the command through popen with stderr sent into the same pipe, so `out` holds messages in
// the order the program wrote them; reading stops when fread returns 0.
Result Shell(const std::string& command) {
  Result result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
  const int status = pclose(pipe);
  // A command ended by a signal has no exit status and reports -1, which no test expects, so such
  // a run fails.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}


// Greeter compiled at test time, with the translator's side file beside it.
class GreeterTest : public testing::Test {
protected:
  // javac writes Greeter.class into the temporary folder at the path `cls` names; every test in
  // the fixture needs it.
  void SetUp() override {
    ASSERT_EQ(Shell(std::string(JAVAC) + " -d " + dir.path.string() + " " + FIXTURES + "/Greeter.java").code, 0);
  }

  // Literal text (as `strings` prints it) to list position.
  std::map<std::string, std::string> Positions() {
    // `strings` prints one tab-separated line per literal; the text after the second tab becomes
    // the key and the field before the first tab its position, so "2\tX\tgreet" gives greet ->
    // "2". Two literals with the same text keep only the later position.
    const Result listed = Shell(cli + " strings " + cls);
    EXPECT_EQ(listed.code, 0) << listed.out;
    std::map<std::string, std::string> positions;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
      positions[line.substr(tab2 + 1)] = line.substr(0, tab1);
    }
    return positions;
  }

  // Binary mode keeps the "\r\n" line ends and the exact bytes of each encoding under test.
  void WriteSideFile(const std::string& content) { std::ofstream(dir.file("Greeter.rus"), std::ios::binary) << content; }

  TempDir dir;
  const std::string cls = dir.file("Greeter.class");
};

TEST_F(GreeterTest, StringsListsEachLiteralWithItsEscapedText) {
  const std::map<std::string, std::string> positions = Positions();
  EXPECT_EQ(positions.size(), 4u) << "the empty literal is not listed";
  // Texts are looked up as `strings` escapes them, so the literal with a line feed is written with
  // a backslash and n.
  for (const char* text : {"Hello, world", "first line\\nsecond line", "greet", "title"}) {
    EXPECT_TRUE(positions.count(text)) << text;
  }
}

// The translator's side file in each encoding it may come in; line feeds as the classic "№".
struct SideFileRow {
  // Labels the instance, both in PrintTo and in the generated test name.
  const char* name;
  std::function<std::string(const std::string& text)> encode;  // from UTF-8
  // Whether apply is expected to say it read the side file as UTF-8.
  bool utf8;
};

// Lets googletest print a row by its name instead of its raw bytes.
void PrintTo(const SideFileRow& row, std::ostream* os) { *os << row.name; }

// Enough of Windows-1251 for the texts here: the letters А-я and "№".
std::string ToWindows1251(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += utf8[i++];
      continue;
    }
    // Only two- and three-byte sequences are handled: a lead of 0xE0 or above is taken as three
    // bytes, any other non-ASCII lead as two.
    const std::size_t length = lead >= 0xE0 ? 3 : 2;
    // The mask keeps the payload bits of the lead byte; each continuation byte then adds six more
    // bits.
    unsigned point = lead & (length == 3 ? 0x0F : 0x1F);
    for (std::size_t k = 1; k < length; ++k) point = point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    // The letters А..я run on from U+0410 and are placed from 0xC0: "П" (bytes D0 9F) gives point
    // 0x41F and the byte 0xCF. Any other non-ASCII character would be mapped wrongly.
    out += point == 0x2116 ? '\xB9' : static_cast<char>(point - 0x410 + 0xC0);
  }
  return out;
}

class ApplyEncodingTest : public GreeterTest, public testing::WithParamInterface<SideFileRow> {};

TEST_P(ApplyEncodingTest, AppliedTranslationsRunOnTheJvmAndNothingElseChanges) {
  std::map<std::string, std::string> at = Positions();
  // The side file opens with a comment line and uses CRLF; "№" stands for the line feed inside the
  // second literal, which the run below expects as "\n".
  WriteSideFile(GetParam().encode("; made by hand\r\n[data]\r\n" + at["Hello, world"] + "=Привет, мир\r\n" +
                                  at["first line\\nsecond line"] + "=первая№вторая\r\n" + at["greet"] + "=привет\r\n" +
                                  at["title"] + "=Заголовок\r\n"));
  // -o names the input itself, so the class is rewritten in place.
  const Result applied = Shell(cli + " apply " + cls + " -o " + cls);
  ASSERT_EQ(applied.code, 0) << applied.out;
  EXPECT_NE(applied.out.find("applied 4 translations"), std::string::npos) << applied.out;
  // The UTF-8 note must appear exactly for the UTF-8 rows, with or without a byte-order mark, and
  // be absent for Windows-1251.
  EXPECT_EQ(applied.out.find("read side file " + dir.file("Greeter.rus") + " as UTF-8") != std::string::npos,
            GetParam().utf8)
      << applied.out;

  // These properties make the JVM print as UTF-8, so its output can be compared with the UTF-8
  // literal below.
  const Result ran = Shell(std::string(JAVA) + " -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -cp " +
                         dir.path.string() + " Greeter");
  ASSERT_EQ(ran.code, 0) << ran.out;
  EXPECT_EQ(ran.out, "Привет, мир\n\nпервая\nвторая\nпривет\nЗаголовок\n");
  // check must also accept the rewritten class.
  EXPECT_EQ(Shell(cli + " check " + cls).code, 0);
}

// The same test runs once per encoding row; the last lambda names the instances after each row.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ApplyEncodingTest,
    testing::Values(SideFileRow{"Windows1251", ToWindows1251, false},
                    SideFileRow{"Utf8", [](const std::string& text) { return text; }, true},
                    SideFileRow{"Utf8WithBom", [](const std::string& text) { return "\xEF\xBB\xBF" + text; }, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(GreeterTest, ApplyNamesEachUnusableKeyAndWritesNothing) {
  const std::vector<uint8_t> before = ReadFileBytes(cls);
  const std::string side = dir.file("Greeter.rus");
  // The side file holds [data], a valid key, a key that is not a number, a position past the last
  // literal, then [kinds] with a kind not in the allowed list; the expected messages cite its
  // third, fourth and sixth lines.
  WriteSideFile("[data]\r\n" + Positions()["greet"] + "=\xEF\xF0\xE8\xE2\xE5\xF2\r\nnotes=x\r\n9=\r\n[kinds]\r\n0=texte\r\n");
  const Result refused = Shell(cli + " apply " + cls + " -o " + cls);
  // Every unusable key is reported in one run, and the class stays unchanged even though -o points
  // at it.
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find(side + ":3: key \"notes\" is not a list position"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find(side + ":4: key \"9\" is beyond the class's 4 literals"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find(side + ":6: key \"0\" names no kind (text, technical, unknown or debug)"), std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find("--ignore-unknown-keys"), std::string::npos) << refused.out;
  EXPECT_EQ(ReadFileBytes(cls), before);

  // With the flag the same keys are still reported but skipped, and the one usable translation is
  // written to a separate output.
  const Result applied = Shell(cli + " apply --ignore-unknown-keys " + cls + " -o " + dir.file("Out.class"));
  EXPECT_EQ(applied.code, 0) << applied.out;
  EXPECT_NE(applied.out.find(side + ":3: key \"notes\""), std::string::npos) << applied.out;
  EXPECT_NE(applied.out.find("applied 1 translations"), std::string::npos) << applied.out;
  EXPECT_NE(ReadFileBytes(dir.file("Out.class")), before);
}

// A side file with nothing for the class is told about, also when unknown keys are let pass.
TEST_F(GreeterTest, ApplyRefusesASideFileThatGivesNoKey) {
  const std::vector<uint8_t> before = ReadFileBytes(cls);
  for (const std::string flag : {"", "--ignore-unknown-keys "}) {
    // The class itself is passed as the side file; it has no [data] section, which is refused even
    // with the flag.
    const Result classGiven = Shell(cli + " apply " + flag + cls + " " + cls + " -o " + dir.file("Out.class"));
    EXPECT_EQ(classGiven.code, 1) << classGiven.out;
    EXPECT_NE(classGiven.out.find(cls + " has no [data] section"), std::string::npos) << classGiven.out;

    // A [data] section whose only key is not a position leaves nothing to apply, so it is refused
    // whichever flag is given.
    WriteSideFile("[data]\r\nfirst=x\r\n");
    const Result noPosition = Shell(cli + " apply " + flag + cls + " -o " + dir.file("Out.class"));
    EXPECT_EQ(noPosition.code, 1) << noPosition.out;
    EXPECT_NE(noPosition.out.find("key \"first\" is not a list position"), std::string::npos) << noPosition.out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("Out.class")));
  EXPECT_EQ(ReadFileBytes(cls), before);
}

TEST_F(GreeterTest, ApplyRefusesAnUnreadableSideFileAndWritesNothing) {
  const std::vector<uint8_t> before = ReadFileBytes(cls);
  // No side file is written in this test, so Greeter.rus is missing and the error must name it.
  const Result missing = Shell(cli + " apply " + cls + " -o " + dir.file("Out.class"));
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find("Greeter.rus"), std::string::npos) << missing.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("Out.class")));
  EXPECT_EQ(ReadFileBytes(cls), before);
}

TEST_F(GreeterTest, ApplyRefusesATranslationTooLongAndWritesNothing) {
  const std::vector<uint8_t> before = ReadFileBytes(cls);
  // A 40000-byte value for one literal is refused, the error names the literal's text, and the
  // class stays unchanged although -o is the class itself.
  WriteSideFile("[data]\r\n" + Positions()["greet"] + "=" + std::string(40000, '\xE0') + "\r\n");
  const Result applied = Shell(cli + " apply " + cls + " -o " + cls);
  EXPECT_EQ(applied.code, 1);
  EXPECT_NE(applied.out.find("\"greet\""), std::string::npos) << applied.out;
  EXPECT_EQ(ReadFileBytes(cls), before);
}

// A catalog translating the one literal `text` of Greeter into `translation`.
std::string OneMessageCatalog(const std::string& position, const std::string& text, const std::string& translation) {
  // The header entry declares UTF-8 and the context is "Greeter.class:" plus the position; text
  // and translation are inserted without escaping, so they must hold no quotes or backslashes.
  return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgctxt \"Greeter.class:" +
         position + "\"\nmsgid \"" + text + "\"\nmsgstr \"" + translation + "\"\n";
}

// A UTF-8 side file whose value the program cannot read keeps it, byte for byte, through an
// import that sets another position, and the import says where it is.
TEST_F(GreeterTest, ImportKeepsAValueItCannotReadAndNamesIt) {
  std::map<std::string, std::string> at = Positions();
  const std::string side = dir.file("Greeter.rus"), catalog = dir.file("greet.po");
  const std::string po = OneMessageCatalog(at["greet"], "greet", "привет");
  WriteFileBytes(catalog, {po.begin(), po.end()});
  // Three byte sequences, none valid UTF-8, are tried in turn beneath a UTF-8 byte-order mark.
  for (const std::string bad : {"\xCF\xF0\xE8", "\xC0\xAF", "\xED\xA0\x80"}) {
    const std::string kept = at["title"] + "=" + bad + "\r\n";
    WriteSideFile("\xEF\xBB\xBF[data]\r\n" + kept);
    const Result imported = Shell(cli + " import " + catalog + " " + cls);
    EXPECT_EQ(imported.code, 0) << imported.out;
    // The bad value stands on the side file's second line, right after [data]; import must still
    // succeed and say that it kept the value.
    EXPECT_NE(imported.out.find(side + ":2: key \"" + at["title"] + "\" has a value that is not valid UTF-8; kept"),
              std::string::npos)
        << imported.out;
    const std::vector<uint8_t> bytes = ReadFileBytes(side);
    const std::string after(bytes.begin(), bytes.end());
    // Both the untouched bad line and the imported greet line must be present, each starting a
    // line.
    EXPECT_NE(after.find("\n" + kept), std::string::npos) << after;
    EXPECT_NE(after.find("\n" + at["greet"] + "=привет\r\n"), std::string::npos) << after;
  }
}

// apply writes OUT and nothing else, from side files (one with kinds) or from a catalog.
TEST_F(GreeterTest, ApplyWritesTheClassAndNothingElse) {
  std::map<std::string, std::string> at = Positions();
  WriteSideFile("[data]\r\n" + at["greet"] + "=hi\r\n[kinds]\r\n" + at["title"] + "=technical\r\n");
  const std::string po = OneMessageCatalog(at["greet"], "greet", "hej");
  WriteFileBytes(dir.file("greet.po"), {po.begin(), po.end()});
  const std::vector<uint8_t> side = ReadFileBytes(dir.file("Greeter.rus"));

  // Once from the side file with its [kinds] section and once from the catalog via --po, each to
  // its own output.
  for (const std::string& args :
       {cls + " -o " + dir.file("Out.class"), cls + " --po " + dir.file("greet.po") + " -o " + dir.file("Po.class")}) {
    const Result applied = Shell(cli + " apply " + args);
    EXPECT_EQ(applied.code, 0) << applied.out;
  }
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    files.insert(entry.path().filename().string());
  }
  // Exactly these five files: apply leaves no temporary or backup file and does not rewrite the
  // side file.
  EXPECT_EQ(files, (std::set<std::string>{"Greeter.class", "Greeter.rus", "greet.po", "Out.class", "Po.class"}));
  EXPECT_EQ(ReadFileBytes(dir.file("Greeter.rus")), side);
  EXPECT_EQ(Shell(cli + " check " + dir.file("Out.class") + " " + dir.file("Po.class")).code, 0);
}

TEST_F(GreeterTest, CheckSummarisesAndReportsEachClassThatFailsInPathOrder) {
  // Broken starts without the class-file magic; Alpha starts with 0xCAFEBABE but ends before a
  // class could.
  WriteFileBytes(dir.file("Broken.class"), {'P', 'K', 3, 4});
  WriteFileBytes(dir.file("Alpha.class"), {0xCA, 0xFE, 0xBA, 0xBE, 0, 0});
  // The folder holds Greeter, Alpha and Broken: Greeter compares identical and the other two fail.
  const Result checked = Shell(cli + " check " + dir.path.string());
  EXPECT_EQ(checked.code, 1);
  const std::size_t alpha = checked.out.find("Alpha.class: failed: Unexpected end of file.");
  const std::size_t broken = checked.out.find("Broken.class: failed: Not a Class File!");
  ASSERT_NE(alpha, std::string::npos) << checked.out;
  ASSERT_NE(broken, std::string::npos) << checked.out;
  // Alpha is reported before Broken although Broken was written first, so reports follow path
  // order.
  EXPECT_LT(alpha, broken);
  EXPECT_NE(checked.out.find("checked 3 classes: 1 identical, 0 differ, 2 failed, "), std::string::npos)
      << checked.out;
}

TEST(CommandLine, AClassThatCannotBeReadIsToldWithItsPathAndTheReason) {
  const std::string missing = "/nonexistent-folder/Missing.class";
  for (const std::string& args : {"strings " + missing, "apply " + missing + " -o /nonexistent-folder/Out.class"}) {
    const Result result = Shell(cli + " " + args);
    EXPECT_EQ(result.code, 1) << args;
    // Each command prints exactly these two lines: a general read error, then the path with the
    // system's reason.
    EXPECT_EQ(result.out, "verdalune-cli: No input stream was provided.\nverdalune-cli: " + missing +
                              ": No such file or directory\n")
        << args;
  }
}

TEST(CommandLine, BadArgumentsGiveTheUsageAndExitTwo) {
  // No command, an unknown one, commands without operands and check of a missing path are all
  // usage errors with exit 2, unlike an unreadable class, which exits 1.
  for (const std::string args : {"", "frobnicate", "check", "strings", "apply A.class", "check /nonexistent"}) {
    const Result result = Shell(cli + " " + args);
    EXPECT_EQ(result.code, 2) << args;
    EXPECT_NE(result.out.find("Usage: verdalune-cli"), std::string::npos) << args << ": " << result.out;
  }
  const Result help = Shell(cli + " --help");
  EXPECT_EQ(help.code, 0);
  // --help exits 0 and mentions each of these commands.
  for (const char* command : {"check", "strings", "apply"}) EXPECT_NE(help.out.find(command), std::string::npos);
}
}  // namespace
