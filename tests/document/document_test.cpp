/*
 * Exercises Document end to end on a small game that the fixture compiles and packs again for each
 * test. The game is opened as a jar, as its folder of classes or as one class, edited through
 * apply, and written with save, saveAs and saveTranslations. Checks cover where the translated
 * game, its JAD and the side files go and what they hold, and that a failing save changes no
 * output and leaves the document as it was. They also cover how modified and the undo edits
 * returned by apply behave, and side files for each language. LargeGameTest opens a jar of runtime
 * classes, compares its parts with the same classes opened as a folder, and checks progress and
 * cancelling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/resource.h>

#include "document/document.h"
#include "document/literal_context.h"
#include "jar/jad.h"
#include "support/game_jar.h"
#include "../io/child_process.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Names(const Document& document) {
  std::vector<std::string> names;
  for (const DocumentPart& part : document.parts()) names.push_back(part.name);
  return names;
}

// A missing name is reported as a failure, but the test goes on with an index one past the end, so
// ClassNamed's at() throws instead of reading beyond the list.
std::size_t ClassIndex(const Document& document, const std::string& name) {
  const auto& parts = document.parts();
  const auto found = std::find_if(parts.begin(), parts.end(), [&](const DocumentPart& part) { return part.name == name; });
  EXPECT_NE(found, parts.end()) << name;
  return static_cast<std::size_t>(found - parts.begin());
}

const DocumentPart& ClassNamed(const Document& document, const std::string& name) {
  return document.parts().at(ClassIndex(document, name));
}

// The literal of class `name` whose text is `text`, by its place.
UnitPlace PlaceOf(const Document& document, const std::string& name, const std::u16string& text) {
  const std::size_t part = ClassIndex(document, name);
  const std::vector<TextUnit>& units = document.parts().at(part).units;
  // Matches the literal's text, not its translation, and takes the first unit that has it.
  const auto found = std::find_if(units.begin(), units.end(), [&](const TextUnit& unit) { return unit.source == text; });
  EXPECT_NE(found, units.end()) << name;
  return {part, static_cast<std::size_t>(found - units.begin())};
}

const TextUnit& UnitOf(const Document& document, const std::string& name, const std::u16string& text) {
  return *document.unit(PlaceOf(document, name, text));
}

// Applies one edit as a span of one; the undo edits that apply returns are dropped.
void SetTranslation(Document& document, UnitPlace place, std::u16string translation) {
  const Edit edit = Edit::Translation(place, std::move(translation));
  document.apply({&edit, 1});
}

void SetTranslation(Document& document, const std::string& name, const std::u16string& text,
                    std::u16string translation) {
  SetTranslation(document, PlaceOf(document, name, text), std::move(translation));
}

// A nullopt takes a given kind back, so the kind found counts again.
void GiveKind(Document& document, UnitPlace place, std::optional<Kind> kind) {
  const Edit edit = Edit::KindGiven(place, kind);
  document.apply({&edit, 1});
}

// Returns null after recording the failure, so callers follow it with ASSERT_TRUE.
std::unique_ptr<Document> OpenOrFail(const std::string& path) {
  Result<std::unique_ptr<Document>> opened = Document::Open(path);
  EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().describe());
  return opened.ok() ? std::move(*opened) : nullptr;
}

// What the translated game prints: the three translations Translate sets, then a last line the
// game prints unchanged, as the German run shows too.
const std::string kTranslatedRun = "Привет, путник\n再见\nГлубоко внутри\n3\n";

// Saves with the file at `path` read-only for the time of the save.
Result<SaveReport> SaveWithReadOnly(Document& document, const std::string& path) {
  // Every write bit is taken away so the save cannot open the file for writing; afterwards only
  // the owner's write bit is given back.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Result<SaveReport> saved = document.save();
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  return saved;
}

// Translates one literal in each of three classes; c.class, which has no literals, is never
// touched.
void Translate(Document& document, const std::string& prefix = "") {
  SetTranslation(document, prefix + "a.class", u"Hello, traveller", u"Привет, путник");
  SetTranslation(document, prefix + "b.class", u"Farewell", u"再见");
  SetTranslation(document, prefix + "com/x/B.class", u"Deep inside", u"Глубоко внутри");
}

class GameJarTest : public testing::Test {
protected:
  // Compiling and packing for each test gives every test its own Game.jar, Game.jad and classes
  // folder in a fresh dir; an ASSERT failing here ends the test before its body.
  void SetUp() override {
    const ShellRun compiled = CompileGame(dir);
    ASSERT_EQ(compiled.code, 0) << compiled.out;
    const ShellRun packed = PackGame(dir);
    ASSERT_EQ(packed.code, 0) << packed.out;
  }

  TempDir dir;
  // Built from dir, so it must stay declared after dir: members are initialized in the order they
  // are declared.
  const std::string game = dir.file("Game.jar");
};

TEST_F(GameJarTest, OpensTheClassesWithLiteralsInTheJarsOrder) {
  const std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  // Parts follow the order of entries in the jar, not sorted names, and c.class, which has no
  // literals, gets no part.
  EXPECT_EQ(document->kind(), DocumentKind::Jar);
  // After the classes, the game's name and its MIDlet's label, which its JAD gives.
  EXPECT_EQ(Names(*document), (std::vector<std::string>{"a.class", "com/x/B.class", "b.class", "META-INF/MANIFEST.MF"}));
  EXPECT_TRUE(document->problems().empty());
  EXPECT_EQ(document->literalCount(), 5u);
  // A jar's side files go to a folder named after the game with .rus added, each at its class's
  // path with .class turned into .rus.
  EXPECT_EQ(ClassNamed(*document, "com/x/B.class").sideFilePath, dir.file("Game.rus/com/x/B.rus"));
  EXPECT_FALSE(document->modified());
}

TEST_F(GameJarTest, SaveWritesTheTranslatedGameItsJadAndTheSideFilesAndLeavesTheSourceAlone) {
  const std::vector<uint8_t> source = ReadFileBytes(game), sourceJad = ReadFileBytes(dir.file("Game.jad"));
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  const Result<SaveReport> saved = document->save();
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  // Save of a jar writes beside it, with the language tag appended to the game's name.
  EXPECT_EQ(saved->target, dir.file("Game_ru.jar"));
  EXPECT_FALSE(document->modified());

  const ShellRun ran = RunGame(dir.file("Game_ru.jar"));
  EXPECT_EQ(ran.code, 0) << ran.out;
  EXPECT_EQ(ran.out, kTranslatedRun);

  const std::vector<uint8_t> jadBytes = ReadFileBytes(dir.file("Game_ru.jad"));
  // The new JAD is made to match the new jar: its size is the size of the jar as written, its URL
  // is the new file name, and MIDlet-1 is carried over unchanged.
  EXPECT_EQ(JadAttribute(jadBytes, "MIDlet-Jar-Size"), std::to_string(fs::file_size(dir.file("Game_ru.jar"))));
  EXPECT_EQ(JadAttribute(jadBytes, "MIDlet-Jar-URL"), "Game_ru.jar");
  EXPECT_EQ(JadAttribute(jadBytes, "MIDlet-1"), "Game, /i.png, a");

  for (const char* side : {"Game.rus/a.rus", "Game.rus/b.rus", "Game.rus/com/x/B.rus"}) {
    EXPECT_TRUE(fs::is_regular_file(dir.file(side))) << side;
  }
  EXPECT_FALSE(fs::exists(dir.file("Game.rus/c.rus"))) << "a class without literals has no side file";
  // A new side file keeps the classic code page while it can hold the texts, UTF-8 otherwise.
  const std::vector<uint8_t> sideA = ReadFileBytes(dir.file("Game.rus/a.rus"));
  EXPECT_NE(std::string(sideA.begin(), sideA.end()).find("0=\xCF\xF0\xE8\xE2\xE5\xF2, "), std::string::npos);
  const std::vector<uint8_t> sideB = ReadFileBytes(dir.file("Game.rus/b.rus"));
  // b.class holds text the code page lacks, so its side file is in UTF-8 and the translation
  // appears as UTF-8 bytes.
  EXPECT_NE(std::string(sideB.begin(), sideB.end()).find("0=再见"), std::string::npos);
  // The source jar and JAD stay byte for byte as they were.
  EXPECT_EQ(ReadFileBytes(game), source);
  EXPECT_EQ(ReadFileBytes(dir.file("Game.jad")), sourceJad);

  // Reopening the source reads the translations back from the side files.
  std::unique_ptr<Document> reopened = OpenOrFail(game);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(UnitOf(*reopened, "b.class", u"Farewell").translation, u"再见");
  EXPECT_EQ(UnitOf(*reopened, "com/x/B.class", u"Deep inside").translation, u"Глубоко внутри");
}

// Only the classes being translated get side files; one whose translations were all taken back is
// still written, so that they do not come back on the next open.
TEST_F(GameJarTest, SideFilesOnlyForClassesBeingTranslated) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  const UnitPlace hello{ClassIndex(*document, "a.class"), 0};
  SetTranslation(*document, hello, u"Привет");
  ASSERT_TRUE(document->saveTranslations().ok());
  EXPECT_TRUE(fs::is_regular_file(dir.file("Game.rus/a.rus")));
  EXPECT_FALSE(fs::exists(dir.file("Game.rus/b.rus")));
  EXPECT_FALSE(fs::exists(dir.file("Game.rus/com/x/B.rus")));

  SetTranslation(*document, hello, u"");
  ASSERT_TRUE(document->saveTranslations().ok());
  const std::unique_ptr<Document> reopened = OpenOrFail(game);
  ASSERT_TRUE(reopened);
  EXPECT_FALSE(ClassNamed(*reopened, "a.class").units[0].translated());
}

// A class of a game that only has a kind given gets a side file for it; the kind comes back on the
// next open and counts in place of the one found until it is taken back.
TEST_F(GameJarTest, KindsTheUserGivesAreKeptInTheSideFiles) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  const UnitPlace farewell{ClassIndex(*document, "b.class"), 0};
  const Kind found = document->unit(farewell)->kindFound;
  // The opposite of the kind found, so that the given kind really differs and has to be stored.
  const Kind given = found == Kind::Technical ? Kind::Text : Kind::Technical;
  GiveKind(*document, farewell, given);
  EXPECT_EQ(document->unit(farewell)->kind(), given);
  EXPECT_TRUE(document->modified());
  ASSERT_TRUE(document->saveTranslations().ok());
  // Nothing is given or translated in a.class, so it gets no side file.
  EXPECT_FALSE(fs::exists(dir.file("Game.rus/a.rus")));

  std::unique_ptr<Document> reopened = OpenOrFail(game);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->unit(farewell)->kind(), given);
  EXPECT_EQ(reopened->unit(farewell)->kindFound, found);
  // Every key in the side file is read back; none is counted as unusable.
  EXPECT_EQ(ClassNamed(*reopened, "b.class").sideFile->unusableKeyCount, 0u);

  // Taking the kind back and saving removes it from the side file, so the third open sees the
  // found kind.
  GiveKind(*reopened, farewell, std::nullopt);
  ASSERT_TRUE(reopened->saveTranslations().ok());
  const std::unique_ptr<Document> third = OpenOrFail(game);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->unit(farewell)->kind(), found);
}

// Saved in place, a class takes its translations in; the kinds given its literals go to its side
// file, whose other lines stay as they were.
TEST_F(GameJarTest, ALoneClassSavedInPlaceKeepsItsKindsInItsSideFile) {
  const std::string path = dir.file("classes/b.class"), side = dir.file("classes/b.rus");
  // An existing entry with an empty value and a comment line, which the save must carry over byte
  // for byte.
  const std::string before = "[data]\r\n0=\r\n; mine\r\n";
  WriteFileBytes(side, {before.begin(), before.end()});
  std::unique_ptr<Document> document = OpenOrFail(path);
  ASSERT_TRUE(document);
  SetTranslation(*document, {0, 0}, u"Прощай");
  GiveKind(*document, {0, 0}, Kind::Technical);
  ASSERT_TRUE(document->save().ok());
  const std::vector<uint8_t> written = ReadFileBytes(side);
  // The kinds go into a [kinds] section appended after the untouched lines, with CRLF line ends.
  EXPECT_EQ(std::string(written.begin(), written.end()), before + "[kinds]\r\n0=technical\r\n");

  const std::unique_ptr<Document> reopened = OpenOrFail(path);
  ASSERT_TRUE(reopened);
  // Saved in place, the translation became the class's own text and so is now the source.
  EXPECT_EQ(reopened->unit({0, 0})->source, u"Прощай");
  EXPECT_EQ(reopened->unit({0, 0})->kind(), Kind::Technical);
}

TEST_F(GameJarTest, SaveAsWritesTheGameUnderAnotherNameWithItsJad) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  fs::create_directories(dir.file("out"));
  const Result<SaveReport> saved = document->saveAs(dir.file("out/Other.jar"));
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_EQ(RunGame(dir.file("out/Other.jar")).out, kTranslatedRun);
  EXPECT_EQ(JadAttribute(ReadFileBytes(dir.file("out/Other.jad")), "MIDlet-Jar-URL"), "Other.jar");
  // For a jar, Save As only picks the output; the document stays on its source.
  EXPECT_EQ(document->path(), game) << "the source stays what is open";
}

TEST_F(GameJarTest, TheSourceCannotBeItsOwnTranslation) {
  const std::vector<uint8_t> source = ReadFileBytes(game);
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  // The same file named two ways; both are refused, and the refusal comes before any side file is
  // written.
  for (const std::string& target : {game, dir.file("./Game.jar")}) {
    const Result<SaveReport> saved = document->saveAs(target);
    ASSERT_FALSE(saved.ok()) << target;
    EXPECT_NE(saved.error().message.find("cannot replace its source"), std::string::npos) << saved.error().message;
  }
  EXPECT_EQ(ReadFileBytes(game), source);
  // The refused saves leave the edits unsaved.
  EXPECT_TRUE(document->modified());
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));
}

TEST_F(GameJarTest, AFailedSaveLeavesEverythingAsItWas) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  ASSERT_TRUE(document->save().ok());
  const std::vector<uint8_t> source = ReadFileBytes(game), previous = ReadFileBytes(dir.file("Game_ru.jar")),
                             previousJad = ReadFileBytes(dir.file("Game_ru.jad")),
                             side = ReadFileBytes(dir.file("Game.rus/b.rus"));

  const UnitPlace farewell = PlaceOf(*document, "b.class", u"Farewell");
  SetTranslation(*document, farewell, u"さようなら");
  // The target's folder does not exist, so it cannot be written; the error names that target.
  const Result<SaveReport> saved = document->saveAs(dir.file("missing/Out.jar"));
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().describe().find(dir.file("missing/Out.jar")), std::string::npos) << saved.error().describe();

  EXPECT_EQ(ReadFileBytes(game), source);
  EXPECT_EQ(ReadFileBytes(dir.file("Game_ru.jar")), previous);
  EXPECT_EQ(ReadFileBytes(dir.file("Game_ru.jad")), previousJad);
  EXPECT_EQ(ReadFileBytes(dir.file("Game.rus/b.rus")), side);
  // The save creates no folder for its target.
  EXPECT_FALSE(fs::exists(dir.file("missing")));
  EXPECT_TRUE(document->modified());
  // The jar's literal keeps its text; the translation is still pending in the document.
  EXPECT_EQ(document->unit(farewell)->source, u"Farewell");
  EXPECT_EQ(document->unit(farewell)->translation, u"さようなら");

  ASSERT_TRUE(document->save().ok()) << "the document is still whole";
  EXPECT_EQ(RunGame(dir.file("Game_ru.jar")).out, "Привет, путник\nさようなら\nГлубоко внутри\n3\n");
}

// The translated game, its JAD and the side files go in place together: any one of them that
// cannot be written stops the save before the others change.
TEST_F(GameJarTest, AnOutputThatCannotBeWrittenLeavesEveryOutputAsItWas) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  ASSERT_TRUE(document->save().ok());
  const std::vector<std::string> outputs = {"Game_ru.jar", "Game_ru.jad", "Game.rus/a.rus", "Game.rus/b.rus",
                                            "Game.rus/com/x/B.rus"};
  std::map<std::string, std::vector<uint8_t>> before;
  for (const std::string& output : outputs) before[output] = ReadFileBytes(dir.file(output));

  const UnitPlace farewell = PlaceOf(*document, "b.class", u"Farewell");
  SetTranslation(*document, "a.class", u"Hello, traveller", u"Здравствуй");
  SetTranslation(*document, farewell, u"さようなら");
  SetTranslation(*document, "com/x/B.class", u"Deep inside", u"В глубине");
  // Each output in turn is made read-only and the save is retried. A failed save changes neither
  // the disk nor the document, so every round saves the same edits.
  for (const char* refusing : {"Game_ru.jar", "Game_ru.jad", "Game.rus/b.rus", "Game.rus/com/x/B.rus"}) {
    SCOPED_TRACE(refusing);
    const Result<SaveReport> saved = SaveWithReadOnly(*document, dir.file(refusing));
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().describe().find(dir.file(refusing)), std::string::npos) << saved.error().describe();
    for (const std::string& output : outputs) EXPECT_EQ(ReadFileBytes(dir.file(output)), before[output]) << output;
    EXPECT_TRUE(document->modified());
    EXPECT_EQ(document->unit(farewell)->translation, u"さようなら");
  }
  // No temporary file that starts with the save's prefix is left anywhere under dir.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".verdalune-")) << entry.path() << " was left behind";
  }
  ASSERT_TRUE(document->save().ok());
  EXPECT_EQ(RunGame(dir.file("Game_ru.jar")).out, "Здравствуй\nさようなら\nВ глубине\n3\n");
}

// A game of thousands of classes is saved often with few of them changed: a side file that
// already holds what the save would write is left alone, even where it could not be written.
TEST_F(GameJarTest, ASideFileThatWouldNotChangeIsNotWritten) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  ASSERT_TRUE(document->save().ok());
  const std::string untouched = dir.file("Game.rus/com/x/B.rus");
  const auto writtenAt = fs::last_write_time(untouched);
  SetTranslation(*document, "a.class", u"Hello, traveller", u"Здравствуй");
  // The untouched side file is read-only, yet the save succeeds: an output whose bytes would not
  // change is not written.
  const Result<SaveReport> saved = SaveWithReadOnly(*document, untouched);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  // Its write time stays the same, so it was not even rewritten with the same bytes.
  EXPECT_EQ(fs::last_write_time(untouched), writtenAt);
  const std::unique_ptr<Document> reopened = OpenOrFail(game);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(UnitOf(*reopened, "a.class", u"Hello, traveller").translation, u"Здравствуй");
  EXPECT_EQ(UnitOf(*reopened, "com/x/B.class", u"Deep inside").translation, u"Глубоко внутри");
}

// The translated game is written straight beside its target: running out of room half-way
// through it (here the file-size limit, in a child) is told as such and changes nothing.
TEST_F(GameJarTest, AGameThatDoesNotFitLeavesEveryOutputAsItWas) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  ASSERT_TRUE(document->save().ok());
  const std::vector<std::string> outputs = {"Game_ru.jar", "Game_ru.jad", "Game.rus/b.rus"};
  std::map<std::string, std::vector<uint8_t>> before;
  for (const std::string& output : outputs) before[output] = ReadFileBytes(dir.file(output));

  SetTranslation(*document, "b.class", u"Farewell", u"さようなら");
  // The save runs in a child process, so the file-size limit and the ignored signal end with it;
  // the child hands its answer back as a string.
  const std::string answer = InChild([&] {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG ("File too large") instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Half the size of the jar already saved, so writing the new jar, which differs in one
    // translation, runs out of room part of the way through.
    const rlimit limit{before["Game_ru.jar"].size() / 2, before["Game_ru.jar"].size() / 2};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Result<SaveReport> saved = document->save();
    return saved.ok() ? std::string("saved") : saved.error().describe();
  });
  const std::string target = dir.file("Game_ru.jar");
  // The target appears twice: once as the file that could not be written, and once in the system's
  // error text.
  EXPECT_EQ(answer, "Unable to write to " + target + " (" + target + ": File too large)");
  for (const std::string& output : outputs) EXPECT_EQ(ReadFileBytes(dir.file(output)), before[output]) << output;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".verdalune-")) << entry.path() << " was left behind";
  }
}

TEST_F(GameJarTest, AClassThatDoesNotLoadIsAProblemAndTheRestOpens) {
  // Only six bytes, too few to load as a class.
  WriteFileBytes(dir.file("classes/bad.class"), {0xCA, 0xFE, 0xBA, 0xBE, 0, 0});
  // Zipped from the classes folder, so the bad class is in the folder and in the jar, and both
  // ways of opening see it.
  const ShellRun added = RunShell("cd " + Quoted(dir.file("classes")) + " && zip -q -X " + Quoted(game) + " bad.class");
  ASSERT_EQ(added.code, 0) << added.out;
  for (const std::string& path : {game, dir.file("classes")}) {
    const std::unique_ptr<Document> document = OpenOrFail(path);
    ASSERT_TRUE(document) << path;
    ASSERT_EQ(document->problems().size(), 1u) << path;
    EXPECT_EQ(document->problems()[0].className, "bad.class");
    const auto classes = std::count_if(document->parts().begin(), document->parts().end(),
                                       [](const DocumentPart& part) { return part.isClass(); });
    // The bad class is a problem, not a part; the three classes with literals still open.
    EXPECT_EQ(classes, 3) << path;
  }
}

// The name "com/x/B.class" patched in place, in both headers, to one of the same length that
// climbs out of any folder.
TEST_F(GameJarTest, AnEntryNamedOutsideTheGameOpensReadOnlyAndNothingIsWrittenOutside) {
  std::vector<uint8_t> bytes = ReadFileBytes(game);
  // Both names are 13 bytes long, so the patch moves no offset and the jar stays readable.
  const std::string from = "com/x/B.class", to = "../../B.class";
  int patched = 0;
  // Each hit is overwritten and the search resumes after it; patched counts the hits.
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end(); ++patched) {
    at = std::copy(to.begin(), to.end(), at);
  }
  ASSERT_EQ(patched, 2);
  const std::string evil = dir.file("game/Evil.jar");
  fs::create_directories(dir.file("game"));
  WriteFileBytes(evil, bytes);

  std::unique_ptr<Document> document = OpenOrFail(evil);
  ASSERT_TRUE(document);
  const DocumentPart& outside = ClassNamed(*document, to);
  // A part named outside the game is read-only, has no side file path and is reported as a
  // problem.
  EXPECT_TRUE(outside.readOnly());
  EXPECT_TRUE(outside.sideFilePath.empty());
  ASSERT_EQ(document->problems().size(), 1u);
  EXPECT_EQ(document->problems()[0].className, to);

  // Translating it still goes into the document, but the save must write nothing for it.
  SetTranslation(*document, {ClassIndex(*document, to), 0}, u"Снаружи");
  SetTranslation(*document, "b.class", u"Farewell", u"再见");
  const Result<SaveReport> saved = document->save();
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_TRUE(fs::exists(dir.file("game/Evil.rus/b.rus")));
  std::size_t written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    // Counts every file named B.rus under dir; the bool adds 0 or 1.
    written += entry.path().filename() == "B.rus";
  }
  EXPECT_EQ(written, 0u);
  // Nor in dir's parent.
  EXPECT_FALSE(fs::exists(dir.path.parent_path() / "B.rus"));
  // The input jar itself is left unchanged.
  EXPECT_EQ(ReadFileBytes(evil), bytes);
}

TEST_F(GameJarTest, AFolderOpensInPathOrderAndIsSavedInPlace) {
  const std::string classes = dir.file("classes");
  std::unique_ptr<Document> document = OpenOrFail(classes);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->kind(), DocumentKind::Folder);
  // A folder lists its classes in path order, unlike the jar's entry order.
  EXPECT_EQ(Names(*document), (std::vector<std::string>{"a.class", "b.class", "com/x/B.class"}));
  EXPECT_EQ(ClassNamed(*document, "com/x/B.class").sideFilePath, dir.file("classes/com/x/B.rus"));
  // Save As of a folder fails: its classes are only written in place.
  EXPECT_FALSE(document->saveAs(dir.file("elsewhere")).ok()) << "a folder has no other name";

  Translate(*document);
  const std::vector<uint8_t> untouched = ReadFileBytes(dir.file("classes/c.class"));
  const Result<SaveReport> saved = document->save();
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_FALSE(document->modified());
  // The classes now hold the translations in place, so the folder runs translated.
  EXPECT_EQ(RunGame(classes).out, kTranslatedRun);
  EXPECT_EQ(ReadFileBytes(dir.file("classes/c.class")), untouched);
  EXPECT_EQ(ClassNamed(*document, "b.class").units[0].source, u"再见") << "the translation became the text";

  const std::unique_ptr<Document> reopened = OpenOrFail(classes);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(ClassNamed(*reopened, "com/x/B.class").units[0].source, u"Глубоко внутри");
}

// Modified says whether what is open differs from what is on disk: undoing every change, or
// changing a text back by hand, leaves nothing to save.
TEST_F(GameJarTest, ModifiedFollowsTheTextsNotTheNumberOfChanges) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  const UnitPlace farewell = PlaceOf(*document, "b.class", u"Farewell");
  const Edit first = Edit::Translation(farewell, u"再见");
  // apply returns the edits that undo it; one edit gives one undo edit.
  const std::vector<Edit> undo = document->apply({&first, 1});
  ASSERT_EQ(undo.size(), 1u);
  EXPECT_TRUE(document->modified());
  // A no-op edit returns no undo edits.
  EXPECT_TRUE(document->apply(std::vector<Edit>{first}).empty()) << "the same text again changes nothing";
  // Applying the undo edits brings the texts back to those on disk, so modified turns false even
  // though two applies happened.
  document->apply(undo);
  EXPECT_FALSE(document->modified());

  SetTranslation(*document, farewell, u"Пока");
  GiveKind(*document, farewell, Kind::Technical);
  SetTranslation(*document, farewell, u"");
  // modified compares the translation and the given kind with disk, so either one alone keeps it
  // true.
  EXPECT_TRUE(document->modified()) << "the kind still differs";
  GiveKind(*document, farewell, std::nullopt);
  EXPECT_FALSE(document->modified());

  SetTranslation(*document, farewell, u"Пока");
  ASSERT_TRUE(document->saveTranslations().ok());
  // saveTranslations makes the saved state the one modified compares against.
  EXPECT_FALSE(document->modified());
  SetTranslation(*document, farewell, u"");
  EXPECT_TRUE(document->modified()) << "the saved translation is the one to come back to";
}

// The undo edits come in the order that puts back the first state, also for a unit edited twice
// in one step.
TEST_F(GameJarTest, UndoEditsRestoreAStepThatEditsAUnitTwice) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  const UnitPlace farewell = PlaceOf(*document, "b.class", u"Farewell");
  const std::vector<Edit> step = {Edit::Translation(farewell, u"one"), Edit::Translation(farewell, u"two")};
  // Undo must put back the state before both edits; undoing each edit in the step's own order
  // would end at "one" instead of "".
  const std::vector<Edit> undo = document->apply(step);
  EXPECT_EQ(document->unit(farewell)->translation, u"two");
  // Applying undo edits also returns edits, and these redo the step.
  const std::vector<Edit> redo = document->apply(undo);
  EXPECT_EQ(document->unit(farewell)->translation, u"");
  document->apply(redo);
  EXPECT_EQ(document->unit(farewell)->translation, u"two");
}

// A review state goes through the side file; emptying a translation ends it, and its undo brings
// both back.
TEST_F(GameJarTest, ReviewStateIsKeptAndEndsWithItsTranslation) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  const UnitPlace farewell = PlaceOf(*document, "b.class", u"Farewell");
  // Translation comes first, because a review state is only kept on a translated literal, as the
  // checks below show.
  const std::vector<Edit> carried = {Edit::Translation(farewell, u"Пока"), Edit::ReviewState(farewell, Review::Needed)};
  document->apply(carried);
  ASSERT_TRUE(document->saveTranslations().ok());
  // Reopening reads the review state back from the saved side file.
  document = OpenOrFail(game);
  ASSERT_TRUE(document);
  EXPECT_TRUE(document->unit(farewell)->needsReview);

  const Edit emptied = Edit::Translation(farewell, u"");
  const std::vector<Edit> undo = document->apply({&emptied, 1});
  // Emptying the translation clears the review state as well.
  EXPECT_FALSE(document->unit(farewell)->needsReview);
  EXPECT_TRUE(document->apply(std::vector<Edit>{Edit::ReviewState(farewell, Review::Needed)}).empty())
      << "an untranslated literal has nothing to review";
  // The undo edits of the emptying restore both, which matches the saved side file, so nothing is
  // modified.
  document->apply(undo);
  EXPECT_EQ(document->unit(farewell)->translation, u"Пока");
  EXPECT_TRUE(document->unit(farewell)->needsReview);
  EXPECT_FALSE(document->modified());
}

// A side file whose recorded source is not the literal's text any more: the translation is not
// applied, is told, and survives a save until the literal is translated anew.
TEST_F(GameJarTest, ATranslationMadeForAnotherTextIsNotAppliedAndSurvivesASave) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  ASSERT_TRUE(document->saveTranslations().ok());
  const std::string side = dir.file("Game.rus/b.rus");
  const std::vector<uint8_t> bytes = ReadFileBytes(side);
  std::string text(bytes.begin(), bytes.end());
  // The side file keeps the text each translation was made for.
  const std::size_t recorded = text.find("0=Farewell");
  ASSERT_NE(recorded, std::string::npos) << text;
  // 10 is the length of "0=Farewell"; the replacement has the same length, so only the recorded
  // text changes.
  text.replace(recorded, 10, "0=Good bye");
  WriteFileBytes(side, {text.begin(), text.end()});

  document = OpenOrFail(game);
  ASSERT_TRUE(document);
  const UnitPlace farewell = PlaceOf(*document, "b.class", u"Farewell");
  // The stored translation was made for another text, so it is left off and listed as a mismatch,
  // together with that text.
  EXPECT_FALSE(document->unit(farewell)->translated());
  const DocumentPart& part = document->parts()[farewell.part];
  ASSERT_TRUE(part.sideFile);
  ASSERT_EQ(part.sideFile->mismatches.size(), 1u);
  EXPECT_EQ(part.sideFile->mismatches[0].madeFor, u"Good bye");
  EXPECT_EQ(part.sideFile->mismatches[0].translation, u"再见");

  SetTranslation(*document, "a.class", u"Hello, traveller", u"Здравствуй");
  // Saving with another class changed leaves b.rus byte for byte, mismatch included.
  ASSERT_TRUE(document->saveTranslations().ok());
  EXPECT_EQ(ReadFileBytes(side), std::vector<uint8_t>(text.begin(), text.end()));
}

// Save As of a game chooses where everything goes: the game in a folder that takes no files (as
// on a read-only medium) is saved elsewhere whole, its side files beside the new game, and the
// next saves go to the same places.
TEST_F(GameJarTest, SaveAsPutsTheSideFilesBesideTheNewGameAndRemembersThePlace) {
  std::unique_ptr<Document> document = OpenOrFail(game);
  ASSERT_TRUE(document);
  Translate(*document);
  fs::create_directories(dir.file("out"));
  // The side files go to a folder beside the new game, still named after the source game.
  ASSERT_TRUE(document->saveAs(dir.file("out/Other.jar")).ok());
  EXPECT_TRUE(fs::is_regular_file(dir.file("out/Game.rus/b.rus")));
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));
  EXPECT_FALSE(document->modified());

  SetTranslation(*document, "b.class", u"Farewell", u"Пока");
  const Result<SaveReport> again = document->save();
  ASSERT_TRUE(again.ok()) << again.error().describe();
  // Later saves keep going to the Save As target.
  EXPECT_EQ(again->target, dir.file("out/Other.jar"));
  EXPECT_EQ(RunGame(dir.file("out/Other.jar")).out, "Привет, путник\nПока\nГлубоко внутри\n3\n");
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));

  // The source's default side folder does not exist, so sideFiles points the open at the one Save
  // As used.
  OpenOptions elsewhere;
  elsewhere.sideFiles = dir.file("out/Game.rus");
  Result<std::unique_ptr<Document>> withTheirSideFiles = Document::Open(game, elsewhere);
  ASSERT_TRUE(withTheirSideFiles.ok());
  EXPECT_EQ(UnitOf(**withTheirSideFiles, "b.class", u"Farewell").translation, u"Пока");
}

// The classes of a folder and their side files go in place together: one class that cannot be
// written leaves every class as it was.
TEST_F(GameJarTest, AFolderIsSavedAllOrNothing) {
  const std::string classes = dir.file("classes");
  std::unique_ptr<Document> document = OpenOrFail(classes);
  ASSERT_TRUE(document);
  Translate(*document);
  // A given kind makes the folder's a.class need a new a.rus, so the failed save has a new file to
  // leave out.
  GiveKind(*document, PlaceOf(*document, "a.class", u"Hello, traveller"), Kind::Text);
  std::map<std::string, std::vector<uint8_t>> before;
  for (const char* name : {"a.class", "b.class", "com/x/B.class"}) before[name] = ReadFileBytes(dir.file("classes/") + name);
  // com/x/B.class comes last in path order and is the one that cannot be written, so the classes
  // before it must not have changed.
  const Result<SaveReport> saved = SaveWithReadOnly(*document, dir.file("classes/com/x/B.class"));
  ASSERT_FALSE(saved.ok());
  for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFileBytes(dir.file("classes/") + name), bytes) << name;
  EXPECT_FALSE(fs::exists(dir.file("classes/a.rus"))) << "the side file of the kinds went with the failed save";
  EXPECT_TRUE(document->modified());
  EXPECT_EQ(UnitOf(*document, "b.class", u"Farewell").translation, u"再见");
  ASSERT_TRUE(document->save().ok());
  EXPECT_EQ(RunGame(classes).out, kTranslatedRun);
}

TEST_F(GameJarTest, ALoneClassSavedAsAnotherNameTakesItsSideFileAlong) {
  const std::string original = dir.file("classes/b.class");
  const std::vector<uint8_t> before = ReadFileBytes(original);
  std::unique_ptr<Document> document = OpenOrFail(original);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->kind(), DocumentKind::Class);
  ASSERT_EQ(document->parts().size(), 1u);
  // A lone class keeps its side file beside it, with the class's name and .rus.
  EXPECT_EQ(document->parts()[0].sideFilePath, dir.file("classes/b.rus"));

  SetTranslation(*document, {0, 0}, u"再见");
  const std::string target = dir.file("b2.class");
  const Result<SaveReport> saved = document->saveAs(target);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  // Unlike a jar, a lone class moves to the new file on Save As, and its side file moves with it.
  EXPECT_EQ(document->path(), target);
  EXPECT_EQ(document->parts()[0].sideFilePath, dir.file("b2.rus"));
  EXPECT_EQ(ReadFileBytes(original), before);
  ASSERT_TRUE(document->saveTranslations().ok());
  EXPECT_TRUE(fs::exists(dir.file("b2.rus")));
  EXPECT_FALSE(fs::exists(dir.file("classes/b.rus")));
}

// Another language than Russian keeps its own side files, in UTF-8, and its own translated game,
// so that one game can be translated into several languages side by side.
TEST_F(GameJarTest, AnotherLanguageHasItsOwnSideFilesAndTranslatedGame) {
  // The tag is normalized, so DE opens as de.
  Result<std::unique_ptr<Document>> opened = Document::Open(game, {.language = "DE"});
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  Document& german = **opened;
  EXPECT_EQ(german.language(), "de");
  // Another language's side files go under Game.<tag>, still as .rus files.
  EXPECT_EQ(ClassNamed(german, "com/x/B.class").sideFilePath, dir.file("Game.de/com/x/B.rus"));
  SetTranslation(german, "a.class", u"Hello, traveller", u"Hallo, Wanderer");
  const Result<SaveReport> saved = german.save();
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_EQ(saved->target, dir.file("Game_de.jar"));
  EXPECT_EQ(JadAttribute(ReadFileBytes(dir.file("Game_de.jad")), "MIDlet-Jar-URL"), "Game_de.jar");
  EXPECT_EQ(RunGame(dir.file("Game_de.jar")).out, "Hallo, Wanderer\nFarewell\nDeep inside\n3\n");
  const std::vector<uint8_t> side = ReadFileBytes(dir.file("Game.de/a.rus"));
  EXPECT_NE(std::string(side.begin(), side.end()).find("0=Hallo, Wanderer"), std::string::npos);
  // Another language's side files are UTF-8 even for a class whose texts a code page could hold.
  EXPECT_EQ(german.sideFileEncodingFor(ClassNamed(german, "b.class")), SideFileEncoding::Utf8);
  EXPECT_FALSE(fs::exists(dir.file("Game.rus")));
  EXPECT_FALSE(fs::exists(dir.file("Game_ru.jar")));

  std::unique_ptr<Document> russian = OpenOrFail(game);
  ASSERT_TRUE(russian);
  // The Russian open sees nothing of the German translation.
  EXPECT_EQ(UnitOf(*russian, "a.class", u"Hello, traveller").translation, u"");
  Result<std::unique_ptr<Document>> again = Document::Open(game, {.language = "de"});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(UnitOf(**again, "a.class", u"Hello, traveller").translation, u"Hallo, Wanderer");
}

TEST_F(GameJarTest, ALoneClassInAnotherLanguageHasItsSideFileBesideIt) {
  const std::string original = dir.file("classes/b.class");
  Result<std::unique_ptr<Document>> opened = Document::Open(original, {.language = "pt-br"});
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  // The tag is normalized to pt-BR and placed between the class name and .rus.
  EXPECT_EQ((*opened)->parts()[0].sideFilePath, dir.file("classes/b.pt-BR.rus"));
  SetTranslation(**opened, {0, 0}, u"Adeus");
  ASSERT_TRUE((*opened)->saveAs(dir.file("b2.class")).ok());
  ASSERT_TRUE((*opened)->saveTranslations().ok());
  EXPECT_TRUE(fs::exists(dir.file("b2.pt-BR.rus")));
  // After Save As the side file follows the class to its new name and keeps the tag.
  EXPECT_FALSE(fs::exists(dir.file("b2.rus")));
}

TEST_F(GameJarTest, ALanguageThatIsNoTagOpensNothing) {
  // A value that could climb out of a folder is refused before anything is created.
  const Result<std::unique_ptr<Document>> opened = Document::Open(game, {.language = "../ru"});
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().describe().find("\"../ru\" is not a language tag"), std::string::npos) << opened.error().describe();
  EXPECT_FALSE(fs::exists(dir.file("ru")));
}

// Save As of a class that has no translation still writes the class under the new name.
TEST_F(GameJarTest, ALoneClassWithoutTranslationsIsSavedAsAnotherName) {
  const std::string original = dir.file("classes/a.class");
  std::unique_ptr<Document> document = OpenOrFail(original);
  ASSERT_TRUE(document);
  const std::string target = dir.file("copy.class");
  const Result<SaveReport> saved = document->saveAs(target);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  // With nothing translated, the class is written unchanged, byte for byte.
  EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(original));
  EXPECT_EQ(document->path(), target);
}
}  // namespace

// A game of many classes, opened on two threads where there are two cores: the classes come in
// the jar's order with what each gives when a folder of them is opened one by one, progress is
// told from the start, and a cancel from it ends the open.
class LargeGameTest : public testing::Test {
protected:
  void SetUp() override {
    // JIMAGE is run as the jimage tool; two folders up from it is its Java home, whose lib/modules
    // holds the runtime's classes.
    const fs::path modules = fs::canonical(JIMAGE).parent_path().parent_path() / "lib" / "modules";
    // Only java.base's java/util classes are extracted, which are enough for the more than 300
    // parts asserted below.
    const ShellRun extracted = RunShell(std::string(JIMAGE) + " extract --dir " + Quoted(dir.file("x")) +
                                        " --include 'regex:/java.base/java/util/.*' " + Quoted(modules.string()));
    ASSERT_EQ(extracted.code, 0) << extracted.out;
    // Sorting with LC_ALL=C packs the jar in byte order of the names, which has to match the order
    // the folder opens in for the part lists to compare equal.
    const ShellRun packed = RunShell("cd " + Quoted(classes) + " && find . -name '*.class' | LC_ALL=C sort | zip -q -X " +
                                     Quoted(game) + " -@");
    ASSERT_EQ(packed.code, 0) << packed.out;
  }

  TempDir dir;
  const std::string classes = dir.file("x/java.base"), game = dir.file("Big.jar");
};

TEST_F(LargeGameTest, OpensInTheJarsOrderAsItsClassesOpenOneByOne) {
  std::vector<std::size_t> told;
  OpenOptions options;
  // Every report must have done below total; returning true lets the open go on.
  options.progress = [&](std::size_t done, std::size_t total) {
    told.push_back(done);
    EXPECT_LT(done, total);
    return true;
  };
  Result<std::unique_ptr<Document>> opened = Document::Open(game, options);
  ASSERT_TRUE(opened.ok()) << opened.error().describe();
  const std::unique_ptr<Document> folder = OpenOrFail(classes);
  ASSERT_TRUE(folder);
  const Document& jar = **opened;
  ASSERT_GT(jar.parts().size(), 300u);
  ASSERT_EQ(Names(jar), Names(*folder));
  // Part by part, the jar's units must match the folder's in source, utf8Index and kind.
  for (std::size_t i = 0; i < jar.parts().size(); ++i) {
    const DocumentPart &fromJar = jar.parts()[i], &fromFolder = folder->parts()[i];
    ASSERT_EQ(fromJar.units.size(), fromFolder.units.size()) << fromJar.name;
    for (std::size_t k = 0; k < fromJar.units.size(); ++k) {
      EXPECT_EQ(fromJar.units[k].source, fromFolder.units[k].source) << fromJar.name << " " << k;
      EXPECT_EQ(fromJar.units[k].utf8Index, fromFolder.units[k].utf8Index) << fromJar.name << " " << k;
      EXPECT_EQ(fromJar.units[k].kind(), fromFolder.units[k].kind()) << fromJar.name << " " << k;
    }
  }
  EXPECT_TRUE(jar.problems().empty());
  // Progress is reported at least twice, starts at 0 and never goes back.
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.front(), 0u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

TEST_F(LargeGameTest, ACancelFromTheProgressEndsTheOpen) {
  std::size_t calls = 0;
  OpenOptions options;
  // Returns false on the third report, which cancels the open.
  options.progress = [&](std::size_t, std::size_t) { return ++calls < 3; };
  const Result<std::unique_ptr<Document>> opened = Document::Open(game, options);
  ASSERT_FALSE(opened.ok());
  // A cancelled open fails with ECANCELED, and no report comes after the one that cancelled.
  EXPECT_EQ(opened.error().code, ECANCELED);
  EXPECT_EQ(calls, 3u);
}
