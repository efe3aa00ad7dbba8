/*
 * Runs the command-line program against Data.jar, a game whose texts live in data entries rather
 * than classes, built fresh by BuildDataGame in each test's temporary folder. survey and strings
 * report which entries hold text and how it was found; translations go into side files under
 * Data.rus, one per entry with ".rus" added to its path, and apply writes a new jar whose output
 * RunDataGame prints. The tests check that translations come back through the game's own code,
 * that entries which cannot be rewritten safely are refused or edited in place, that a translation
 * follows its moved text, and that languages --add or --over decide which language file receives
 * it. Some tests first add entries to the jar with zip from the data folder.
 */
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "cli_program.h"
#include "support/data_game.h"

namespace {
class DataGameCliTest : public testing::Test {
protected:
  void SetUp() override {
    // The test fails here if the jar cannot be built.
    const ShellRun built = BuildDataGame(dir);
    ASSERT_EQ(built.code, 0) << built.out;
  }

  TempDir dir;
  const std::string game = dir.file("Data.jar");
};

TEST_F(DataGameCliTest, SurveyTellsWhatEachEntryHoldsAndHowItsTextsWereFound) {
  // stderr is discarded so that only the JSON on stdout reaches the parser.
  const ShellRun surveyed = RunShell(cli + " survey --json " + Quoted(game) + " 2>/dev/null");
  ASSERT_EQ(surveyed.code, 0) << surveyed.out;
  const nlohmann::json survey = nlohmann::json::parse(surveyed.out);
  std::map<std::string, nlohmann::json> entries;
  // Entries are indexed by name, so expectations are checked by name and not by order.
  for (const nlohmann::json& entry : survey["entries"]) entries[entry["name"]] = entry;

  struct Expected {
    std::string name, role;
    nlohmann::json evidence;
    std::size_t units;
  };
  // evidence is null for entries without text, and units counts every string found, including
  // those not for translating.
  const std::vector<Expected> expected = {
      {"t/en.bin", "text", "data name", 3}, {"t/de.bin", "text", "data name", 3},
      {"t/langs.bin", "text", "code", 6},   {"d0", "text", "code", 2},
      {"d1", "text", "code", 1},            {"s.png", "text", "code", 2},
      {"i.png", "image", nullptr, 0},       {"h.dat", "text", "code", 4},
      {"lvl.bin", "binary without text", nullptr, 0},
  };
  for (const Expected& each : expected) {
    ASSERT_TRUE(entries.count(each.name)) << each.name << "\n" << surveyed.out;
    const nlohmann::json& entry = entries[each.name];
    EXPECT_EQ(entry["role"], each.role) << each.name;
    EXPECT_EQ(entry["evidence"], each.evidence) << each.name;
    EXPECT_EQ(entry["units"], each.units) << each.name;
  }
  // Of the language table's six strings, the codes and the names of tables are not for translating.
  EXPECT_EQ(entries["t/langs.bin"]["texts"], 2);

  std::size_t texts = 0;
  // The translatable texts of all entries must add up to the game's reach, and each of them must
  // be editable.
  for (const auto& [name, entry] : entries) texts += entry["texts"].get<std::size_t>();
  EXPECT_EQ(survey["reach"]["texts"], texts);
  EXPECT_EQ(survey["reach"]["editable"], texts);

  const ShellRun lines = RunShell(cli + " survey " + Quoted(game) + " 2>/dev/null");
  // The plain survey states the same reach as "N of N".
  EXPECT_NE(lines.out.find("\nreach: " + std::to_string(texts) + " of " + std::to_string(texts) +
                           " text strings editable\n"),
            std::string::npos)
      << lines.out;
}

TEST_F(DataGameCliTest, NamesOfEntriesInDataAreTechnicalAndWhatTheyNameIsText) {
  const ShellRun listed = RunShell(cli + " strings --context " + Quoted(game));
  ASSERT_EQ(listed.code, 0) << listed.out;
  // Fields are entry, position, a third field, the text and its kind: paths of entries and
  // language codes count as technical, a language's name as text.
  for (const std::string line : {"t/langs.bin\t2\t0\t/t/en.bin\ttechnical", "t/langs.bin\t5\t0\tt/de.bin\ttechnical",
                                 "t/langs.bin\t1\t0\ten\ttechnical",
                                 "t/langs.bin\t0\t0\tEnglish\ttext", "t/en.bin\t1\t0\tOptions\ttext",
                                 "d0\t0\t0\tWhere is the key?\ttext"}) {
    // A tab is appended, so the kind must be a whole field with further columns after it.
    EXPECT_NE(listed.out.find(line + "\t"), std::string::npos) << line << "\n" << listed.out;
  }
}

TEST_F(DataGameCliTest, TranslationsReadBackThroughTheGamesOwnCode) {
  // Each side file sits under Data.rus at its entry's path with ".rus" added.
  WriteText(dir.file("Data.rus/t/en.bin.rus"), "[data]\r\n1=\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8\r\n");
  WriteText(dir.file("Data.rus/d0.rus"), "[data]\r\n0=Where is it hidden, the key?\r\n");
  WriteText(dir.file("Data.rus/s.png.rus"), "[data]\r\n1=Frost\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  // Three side files with one translation each.
  EXPECT_NE(applied.out.find("applied 3 translations"), std::string::npos) << applied.out;
  // The expected output holds the translated lines beside the untranslated ones as they were.
  const ShellRun ran = RunDataGame(out);
  ASSERT_EQ(ran.code, 0) << ran.out;
  EXPECT_EQ(ran.out,
            "English\nNew game\nНастройки\nQuit\n10 Where is it hidden, the key?\n11 Behind the door.\n"
            "10 Thank you, stranger.\nFireball\nFrost\n");
  // The other language, and the table that names it, are as they were.
  EXPECT_EQ(RunDataGame(out, "de").out.substr(0, 34), "Deutsch\nNeues Spiel\nOptionen\nEnde\n");
}
}  // namespace

namespace {
// An entry "g" beside g.class would share the class's side file: its texts are listed, and can be
// translated neither in side files nor in the game.
TEST_F(DataGameCliTest, ImportLeavesOutWhatCannotBeWrittenAndSaysSo) {
  // Adds an entry "g" to the jar; -X leaves out extra file attributes.
  std::vector<uint8_t> clash;
  PutUtf(clash, "Stolen words");
  WriteFileBytes(dir.file("data/g"), clash);
  ASSERT_EQ(RunShell("cd " + Quoted(dir.file("data")) + " && zip -q -X " + Quoted(game) + " g").code, 0);
  const std::string po = dir.file("Data.po");
  // The catalog has two messages: position 0 of g and position 2 of t/en.bin.
  WriteText(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                "msgctxt \"g:0\"\nmsgid \"Stolen words\"\nmsgstr \"Kradené slova\"\n\n"
                "msgctxt \"t/en.bin:2\"\nmsgid \"Quit\"\nmsgstr \"Konec\"\n");

  const ShellRun imported = RunShell(cli + " import --encoding utf-8 " + Quoted(po) + " " + Quoted(game));
  // Import exits 1 because one message is left out, yet it still records the other: it reports
  // "applied 1" and writes "2=Konec" into en.bin's side file.
  EXPECT_EQ(imported.code, 1) << imported.out;
  EXPECT_NE(imported.out.find("g:0: left out: its texts cannot be translated: its side file would be a class's"),
            std::string::npos)
      << imported.out;
  EXPECT_NE(imported.out.find("applied 1,"), std::string::npos) << imported.out;
  EXPECT_NE(imported.out.find("left out 1 that cannot be written"), std::string::npos) << imported.out;
  EXPECT_NE(ReadText(dir.file("Data.rus/t/en.bin.rus")).find("2=Konec"), std::string::npos);

  const std::string out = dir.file("Out.jar");
  // apply with the catalog also exits 1 over g, but the jar is still written and the game prints
  // the translated text.
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " --po " + Quoted(po) + " -o " + Quoted(out));
  EXPECT_EQ(applied.code, 1) << applied.out;
  EXPECT_NE(RunDataGame(out).out.find("\nKonec\n"), std::string::npos);
}
}  // namespace

namespace {
// A number in front that equals where the strings end may be an offset: nothing may move.
TEST_F(DataGameCliTest, TextsWhoseSurroundingsAreNotProvenAreTranslatedWithinTheirBytes) {
  // Four bytes holding 19, then two strings; the survey is expected to find them by shape only and
  // edit them in place.
  std::vector<uint8_t> shop = {0, 0, 0, 19};
  PutUtf(shop, "Sword");
  PutUtf(shop, "Shield");
  WriteFileBytes(dir.file("data/shop"), shop);
  ASSERT_EQ(RunShell("cd " + Quoted(dir.file("data")) + " && zip -q -X " + Quoted(game) + " shop").code, 0);
  const ShellRun surveyed = RunShell(cli + " survey " + Quoted(game) + " 2>/dev/null");
  EXPECT_NE(surveyed.out.find("shop\ttext\t2 units (2 to translate)\tfound by shape\tedited in place"), std::string::npos)
      << surveyed.out;

  // "Long sword" takes 10 bytes against the 5 of "Sword", while "Shld" fits in the 6 of "Shield".
  WriteText(dir.file("Data.rus/shop.rus"), "[data]\r\n0=Long sword\r\n1=Shld\r\n");
  const ShellRun checked = RunShell(cli + " check-translations " + Quoted(game));
  // check-translations exits 1 for the translation too long only; the one that fits raises
  // nothing.
  EXPECT_EQ(checked.code, 1);
  EXPECT_NE(checked.out.find("shop:0: 10 of 5 bytes: the translation must fit"), std::string::npos) << checked.out;
  EXPECT_EQ(checked.out.find("shop:1:"), std::string::npos) << checked.out;
  const std::string out = dir.file("Out.jar");
  const ShellRun refused = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  EXPECT_EQ(refused.code, 1);
  // apply refuses the same overflow and gives both byte counts.
  EXPECT_NE(refused.out.find("takes 10 bytes, and only 5 fit in place"), std::string::npos) << refused.out;

  // "Blade" fills exactly the 5 bytes of "Sword".
  WriteText(dir.file("Data.rus/shop.rus"), "[data]\r\n0=Blade\r\n1=Shld\r\n");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  std::vector<uint8_t> expected = {0, 0, 0, 19};
  PutUtf(expected, "Blade");
  // A shorter translation is padded with spaces to the original length, so "Shld" plus two spaces
  // keeps the 6 bytes of "Shield" and the 19 in front still holds.
  PutUtf(expected, "Shld  ");
  // unzip -p extracts the entry to stdout so its bytes can be compared.
  const ShellRun written = RunShell("unzip -p " + Quoted(out) + " shop > " + Quoted(dir.file("shop.out")));
  ASSERT_EQ(written.code, 0);
  EXPECT_EQ(ReadFileBytes(dir.file("shop.out")), expected);
}
}  // namespace

namespace {
// The language table was once read without its two-letter codes: the side file made then keeps
// "Deutsch" at position 2, where the code "en" now stands.
TEST_F(DataGameCliTest, ATranslationKeptForATextThatMovedFollowsIt) {
  // [sources] records the text key 2 was made for; apply must put the translation where that text
  // now stands, not on whatever is now at position 2.
  WriteText(dir.file("Data.rus/t/langs.bin.rus"), "[data]\r\n2=Nemecky\r\n[sources]\r\n2=Deutsch\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;
  // German now opens with the translated name, while English keeps its own.
  EXPECT_EQ(RunDataGame(out, "de").out.substr(0, 8), "Nemecky\n");
  EXPECT_EQ(RunDataGame(out, "en").out.substr(0, 8), "English\n");
}
}  // namespace

namespace {
// A game's first lines, as it prints them reading the given language.
std::string Opening(const std::string& jar, const std::string& code, std::size_t lines) {
  const std::string out = RunDataGame(jar, code).out;
  std::size_t end = 0;
  // Finds the newline ending each line in turn, searching from one past the previous one: for
  // "a\nb\nc\n" and 2 lines, end goes 1 then 3, giving "a\nb\n".
  for (std::size_t i = 0; i < lines && end != std::string::npos; ++i) end = out.find('\n', end + (i > 0));
  // With fewer lines than asked, the search ends at npos and the whole output is returned.
  return out.substr(0, end == std::string::npos ? end : end + 1);
}

// "Русский" and "Настройки" in Windows-1251, as side files for Russian keep them.
constexpr std::string_view kRussianName = "\xD0\xF3\xF1\xF1\xEA\xE8\xE9";
constexpr std::string_view kSettings = "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8";

TEST_F(DataGameCliTest, ATranslationAddedAsANewLanguageLeavesTheGamesOwnLanguages) {
  const ShellRun listed = RunShell(cli + " languages " + Quoted(game));
  ASSERT_EQ(listed.code, 0) << listed.out;
  EXPECT_EQ(listed.out,
            "languages: t/en.bin (en English) t/de.bin (de Deutsch); picked from t/langs.bin; the same texts side by side\n"
            "translated: each language's file translated in place\n");

  // --add makes the translation of en.bin a new language, which the game then offers as "ru"
  // beside en and de.
  ASSERT_EQ(RunShell(cli + " languages --add " + Quoted(game)).code, 0);
  WriteText(dir.file("Data.rus/t/en.bin.rus"), "[data]\r\n1=" + std::string(kSettings) + "\r\n");
  // The language's name in the table is translated too, so the new language shows its own name.
  WriteText(dir.file("Data.rus/t/langs.bin.rus"), "[data]\r\n0=" + std::string(kRussianName) + "\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;

  EXPECT_EQ(Opening(out, "ru", 4), "Русский\nNew game\nНастройки\nQuit\n");
  EXPECT_EQ(Opening(out, "en", 4), "English\nNew game\nOptions\nQuit\n");
  EXPECT_EQ(Opening(out, "de", 4), "Deutsch\nNeues Spiel\nOptionen\nEnde\n");
  const ShellRun surveyed = RunShell(cli + " survey " + Quoted(game) + " 2>/dev/null");
  // The survey of the input jar reports the choice stored by languages --add.
  EXPECT_NE(surveyed.out.find("\ntranslated: the translation added as a new language\n"), std::string::npos) << surveyed.out;
}

TEST_F(DataGameCliTest, ATranslationWrittenOverAnotherLanguageLeavesItsOwnFile) {
  // --over de puts the translation of en.bin into the German file.
  ASSERT_EQ(RunShell(cli + " languages --over de " + Quoted(game)).code, 0);
  WriteText(dir.file("Data.rus/t/en.bin.rus"), "[data]\r\n1=" + std::string(kSettings) + "\r\n");
  const std::string out = dir.file("Out.jar");
  ASSERT_EQ(RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out)).code, 0);
  // German keeps its name from the language table but shows the translated English texts; English
  // stays as it was.
  EXPECT_EQ(Opening(out, "de", 4), "Deutsch\nNew game\nНастройки\nQuit\n");
  EXPECT_EQ(Opening(out, "en", 4), "English\nNew game\nOptions\nQuit\n");
}

TEST_F(DataGameCliTest, AChoiceTheGameCannotTakeIsRefusedAndKeptAsItWas) {
  // A language the game has no file for is refused.
  const ShellRun refused = RunShell(cli + " languages --over fr " + Quoted(game));
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("The game has no file of the language \"fr\"."), std::string::npos) << refused.out;
  // Nothing is stored in Data.rus/languages.json when the choice is refused.
  EXPECT_FALSE(std::filesystem::exists(dir.file("Data.rus/languages.json")));

  // Both languages translated cannot both go into the one new file.
  ASSERT_EQ(RunShell(cli + " languages --add " + Quoted(game)).code, 0);
  WriteText(dir.file("Data.rus/t/en.bin.rus"), "[data]\r\n1=" + std::string(kSettings) + "\r\n");
  WriteText(dir.file("Data.rus/t/de.bin.rus"), "[data]\r\n2=Konec\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  // Two translated language files cannot share one new language, so apply refuses and writes no
  // jar.
  EXPECT_EQ(applied.code, 1);
  EXPECT_NE(applied.out.find("Both t/en.bin and t/de.bin are translated"), std::string::npos) << applied.out;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// Decimal numbers separated by spaces and ending with a newline: {3, 200} gives "3 200\n", and an
// empty list just "\n".
std::string NumbersLine(const std::vector<uint8_t>& numbers) {
  std::string line;
  for (const uint8_t number : numbers) line += (line.empty() ? "" : " ") + std::to_string(number);
  return line + "\n";
}

// The menus and help share a data file with numbers, each section located by a table at its start:
// translations that grow and shrink move the later sections, and the offsets and lengths follow.
TEST_F(DataGameCliTest, TranslatedSectionOfADataFileMovesTheRestAndItsTableFollows) {
  // Positions 0, 1 and 3 are translated and 2 is kept, so some sections grow and others shrink.
  WriteText(dir.file("Data.rus/h.dat.rus"), "[data]\r\n0=\xC3\xCB\xC0\xC2\xCD\xCE\xC5 \xCC\xC5\xCD\xDE\r\n1=Go!\r\n3=\xCD\xC0\xC6\xCC\xC8\xD2\xC5 5\r\n");
  const std::string out = dir.file("Out.jar");
  const ShellRun applied = RunShell(cli + " apply " + Quoted(game) + " -o " + Quoted(out));
  ASSERT_EQ(applied.code, 0) << applied.out;

  const ShellRun ran = RunDataGame(out, "sections");
  ASSERT_EQ(ran.code, 0) << ran.out;
  // The numbers after the texts read back right only if each section's offset and length in the
  // table followed its text.
  EXPECT_EQ(ran.out, "ГЛАВНОЕ МЕНЮ\nGo!\nHelp\n5 НАЖМИТЕ 5\n" + NumbersLine(SectionNumbers(3)) + NumbersLine(SectionNumbers(200)));
  const ShellRun written = RunShell("unzip -p " + Quoted(out) + " h.dat > " + Quoted(dir.file("h.out")));
  ASSERT_EQ(written.code, 0);
  // The written entry must equal the data file built directly from the translated texts, table
  // included.
  EXPECT_EQ(ReadFileBytes(dir.file("h.out")), SectionedData({"ГЛАВНОЕ МЕНЮ", "Go!", "Help"}, "НАЖМИТЕ 5"));
}
}  // namespace
