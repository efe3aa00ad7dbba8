/*
 * Tests how the document finds, writes and remembers a game's per-language text files, using jars
 * built with the zip command from files written into a temporary folder. The first test opens such
 * a jar, chooses the added-language way, translates one line and saves, then reads the saved jar
 * back entry by entry and reopens the game to see the choice kept. The other tests check
 * AddedEntryName's naming of a new language's entry against an existing jar, and the round trip of
 * a stored choice through its side file, including refusal of an unknown way.
 */
#include "document/language_files.h"

#include <gtest/gtest.h>

#include "document/document.h"
#include "support/game_jar.h"
#include "support/temp_dir.h"

namespace {
// A jar of the given files, each holding `text`.
std::string PackJar(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  std::string names;
  for (const auto& [name, text] : files) {
    // Each file is written under files/ and its name appended quoted, so the shell never splits a
    // name.
    WriteText(dir.file("files/" + name), text);
    names += " " + Quoted(name);
  }
  const std::string jar = dir.file("Game.jar");
  // -q silences zip and -X leaves out extra file attributes; a nonzero exit fails the test
  // non-fatally, and the path is still returned.
  const ShellRun zipped = RunShell("cd " + Quoted(dir.file("files")) + " && zip -q -X " + Quoted(jar) + names);
  EXPECT_EQ(zipped.code, 0) << zipped.out;
  return jar;
}

std::string EntryText(const std::string& jarPath, const std::string& name) {
  Result<Jar> jar = Jar::Open(ReadFileBytes(jarPath));
  // Placeholder strings rather than a crash, so a failed comparison shows whether the entry was
  // absent or unreadable.
  if (!jar || !jar->find(name)) return "<no " + name + ">";
  Result<std::vector<uint8_t>> bytes = jar->read(*jar->find(name));
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

TEST(LanguageFiles, NamesThatDifferInALocaleCodeAreOneTextInItsLanguages) {
  TempDir dir;
  const std::string jar = PackJar(dir, {{"lang.en", "New game\nOptions\nQuit the game\n"},
                                        {"lang.de", "Neues Spiel\nOptionen\nSpiel beenden\n"},
                                        {"help.txt", "Press 5 to jump over the wall\nPress 0 to pause\n"}});
  Result<std::unique_ptr<Document>> opened = Document::Open(jar);
  ASSERT_TRUE(opened) << opened.error().describe();
  Document& document = **opened;
  // The two lang.* files make one group; help.txt carries no locale code and stays outside it.
  ASSERT_EQ(document.languageFiles().size(), 1u);
  const LanguageFiles& files = document.languageFiles().front();
  EXPECT_TRUE(files.table.empty());
  EXPECT_TRUE(files.parallel);
  ASSERT_EQ(files.files.size(), 2u);
  EXPECT_EQ(files.files[0].code, "en");
  EXPECT_EQ(files.files[1].code, "de");

  // Added with an empty language keeps the game's files and writes another beside them, as the
  // save below shows.
  ASSERT_TRUE(document.setLanguageChoice({LanguageWay::Added, {}}));
  const auto english = std::find_if(document.parts().begin(), document.parts().end(),
                                    [](const DocumentPart& part) { return part.name == "lang.en"; });
  ASSERT_NE(english, document.parts().end());
  // Unit 1 of lang.en is its second line, Options, since line units count from zero.
  const Edit edit = Edit::Translation({static_cast<std::size_t>(english - document.parts().begin()), 1}, u"Настройки");
  document.apply({&edit, 1});
  Result<SaveReport> saved = document.save();
  ASSERT_TRUE(saved) << saved.error().describe();
  // The new entry is lang.en with only the translated line replaced and ru in place of en in its
  // name, while lang.en stays untouched.
  EXPECT_EQ(EntryText(saved->target, "lang.ru"), "New game\nНастройки\nQuit the game\n");
  EXPECT_EQ(EntryText(saved->target, "lang.en"), "New game\nOptions\nQuit the game\n");

  // The choice is kept with the side files, and the game opens with it again.
  Result<std::unique_ptr<Document>> again = Document::Open(jar);
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)->languageChoice(), (LanguageChoice{LanguageWay::Added, {}}));
}

TEST(LanguageFiles, ANewLanguagesFileIsNamedAsTheGameNamesItsOthers) {
  TempDir dir;
  // The jar holds x/en.txt and x/ru.txt, which the last case relies on.
  const std::string jarPath = PackJar(dir, {{"x/en.txt", "a"}, {"x/ru.txt", "b"}});
  Result<Jar> jar = Jar::Open(ReadFileBytes(jarPath));
  ASSERT_TRUE(jar);
  struct Case {
    LanguageFile translated;
    std::string language, expected;
  };
  // A code in the name is swapped (en to ru), a spelled-out language is swapped likewise, case
  // follows the original (EN to RU), pt-BR is cut to pt, en_US becomes ru_RU, a name with no code
  // gets the language appended after an underscore, and an empty result means the game already has
  // that language.
  const std::vector<Case> cases = {
      {{"t/en.bin", "en", u"English"}, "ru", "t/ru.bin"},
      {{"res/english.bin", "en", u"English"}, "ru", "res/russian.bin"},
      {{"res/English.dat", "", u"English"}, "de", "res/English_de.dat"},  // no code: nothing to go by
      {{"lang.en", "en", {}}, "pt-BR", "lang.pt"},
      {{"text_EN.txt", "EN", {}}, "ru", "text_RU.txt"},
      {{"en_US.lng", "en_US", {}}, "ru", "ru_RU.lng"},
      {{"strings.bin", "en", u"English"}, "ru", "strings_ru.bin"},
      {{"x/en.txt", "en", {}}, "ru", ""},  // the game has Russian already
  };
  for (const Case& each : cases) {
    EXPECT_EQ(AddedEntryName(*jar, each.translated, each.language), each.expected) << each.translated.entry;
  }
}

TEST(LanguageFiles, AChoiceIsKeptAndAFileNotOneIsRefused) {
  TempDir dir;
  const std::string folder = dir.file("Game.rus");
  std::filesystem::create_directories(folder);
  // Three choices, the default-constructed one included, each overwrite the same file and must
  // read back equal.
  for (const LanguageChoice& choice : {LanguageChoice{LanguageWay::Added, {}}, LanguageChoice{LanguageWay::Over, "de"}, LanguageChoice{}}) {
    const std::vector<uint8_t> content = LanguageChoiceContent(choice);
    WriteText(LanguageChoiceFile(folder), std::string(content.begin(), content.end()));
    Result<LanguageChoice> read = ReadLanguageChoice(folder);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, choice);
  }
  // An unknown way must make reading fail, not fall back to a default.
  WriteText(LanguageChoiceFile(folder), "{\"way\": \"sideways\"}");
  EXPECT_FALSE(ReadLanguageChoice(folder));
}
}  // namespace
