/*
 * Builds a small game whose resources the document must find after its classes: a properties file,
 * a GBK-encoded help text, a record file, and the manifest with its JAD. SetUp encodes the help
 * text and builds the game into a fresh temporary folder; each test then opens it as a Document,
 * translates units through the translate helper, saves, and inspects the written jar, JAD or side
 * files, or runs the saved game and compares its output. Other tests cover a charset too narrow
 * for a translation and its one-edit widening with undo, entry names that would put side files
 * outside the side folder, a repeated MIDlet-Name in the JAD, and translations kept in side files
 * between openings.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "document/consistency.h"
#include "document/document.h"
#include "jar/jar.h"
#include "resource/charset.h"
#include "support/resource_game.h"
#include "text/utf8.h"

namespace {
// Chinese help text that needs a multi-byte charset; it is stored as GBK, so the document must
// report GBK rather than take the bytes as UTF-8.
const std::u16string kHelp = u"帮助\n按5键开始\n";

class ResourceGameTest : public ::testing::Test {
protected:
  void SetUp() override {
    Result<std::string> help = EncodeText(kHelp, "GBK");
    ASSERT_TRUE(help) << help.error().describe();
    // The encoded bytes become the game's help file; a build failure stops the test with the
    // build's output.
    const ShellRun built = BuildResourceGame(dir, {help->begin(), help->end()});
    ASSERT_EQ(built.code, 0) << built.out;
  }

  std::unique_ptr<Document> open(const std::string& path) {
    Result<std::unique_ptr<Document>> opened = Document::Open(path);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().describe());
    return opened ? std::move(*opened) : nullptr;
  }

  // Returns the index of the first part with exactly this name, or nothing.
  static std::optional<std::size_t> partNamed(const Document& document, const std::string& name) {
    for (std::size_t i = 0; i < document.parts().size(); ++i) {
      if (document.parts()[i].name == name) return i;
    }
    return std::nullopt;
  }

  // Translates the unit whose source is `source` in part `name`.
  static void translate(Document& document, const std::string& name, const std::u16string& source,
                        const std::u16string& translation) {
    const std::optional<std::size_t> part = partNamed(document, name);
    // An ASSERT inside this void helper returns only from the helper, so a failed lookup stops the
    // translation while the calling test carries on and reports it.
    ASSERT_TRUE(part) << name;
    const std::vector<TextUnit>& units = document.parts()[*part].units;
    // The first unit with this source is chosen, so in the manifest, where Aventura occurs twice,
    // it is the earlier one.
    const auto found = std::find_if(units.begin(), units.end(), [&](const TextUnit& unit) { return unit.source == source; });
    ASSERT_NE(found, units.end()) << Utf16ToUtf8(source);
    const Edit edit = Edit::Translation({*part, static_cast<std::size_t>(found - units.begin())}, translation);
    // apply must return a non-empty list; the charset test later applies such a list to undo its
    // edits.
    EXPECT_FALSE(document.apply({&edit, 1}).empty());
  }

  static std::string entry(const std::string& jarPath, const std::string& name) {
    Result<Jar> jar = Jar::Open(ReadFileBytes(jarPath));
    // As in the other tests, placeholders replace a crash when the entry is absent or unreadable.
    if (!jar || !jar->find(name)) return "<no " + name + ">";
    Result<std::vector<uint8_t>> bytes = jar->read(*jar->find(name));
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
  }

  TempDir dir;
};

TEST_F(ResourceGameTest, OpensEveryTextTheGameReadsAfterTheClasses) {
  const std::unique_ptr<Document> document = open(dir.file("Game.jar"));
  ASSERT_TRUE(document);
  struct Expected {
    std::string name;
    std::optional<LayoutName> layout;  // nothing for the game's descriptors
    std::vector<std::u16string> sources;
  };
  const std::vector<Expected> table = {
      {"m.properties", LayoutName::Lines, {u"Jogar", u"Saír", u"Instruções"}},
      {"help.txt", LayoutName::Lines, {u"帮助", u"按5键开始"}},
      {"d.dat", LayoutName::Records, {u"Sword", u"Cuts well", u"Shield", u"Stops arrows"}},
      {"META-INF/MANIFEST.MF", std::nullopt, {u"Aventura", u"Aventura", u"Uma aventura"}},
  };
  // Index of the last class part; each expected resource and the manifest must come after it.
  std::size_t lastClass = 0;
  for (std::size_t i = 0; i < document->parts().size(); ++i) {
    if (document->parts()[i].isClass()) lastClass = i;
  }
  for (const Expected& expected : table) {
    const std::optional<std::size_t> at = partNamed(*document, expected.name);
    ASSERT_TRUE(at) << expected.name;
    const DocumentPart& part = document->parts()[*at];
    EXPECT_GT(*at, lastClass) << expected.name;
    // A row without a layout is the game's descriptor; every other row must be a resource part
    // with that layout.
    EXPECT_EQ(part.kind, expected.layout ? PartKind::Resource : PartKind::Descriptor) << expected.name;
    if (expected.layout) {
      EXPECT_EQ(part.resource.layout, *expected.layout) << expected.name;
    }
    std::vector<std::u16string> sources;
    for (const TextUnit& unit : part.units) sources.push_back(unit.source);
    EXPECT_EQ(sources, expected.sources) << expected.name;
    // None of these parts may open read-only, since later tests translate and save them.
    EXPECT_FALSE(part.readOnly()) << expected.name;
  }
  const DocumentPart& menus = document->parts()[*partNamed(*document, "m.properties")];
  // The properties file is read as ISO-8859-1, and the document keeps the unit of the game's
  // literal that names that charset, ISO8859_1, which the charset test later rewrites.
  EXPECT_EQ(menus.resource.charset, "ISO-8859-1");
  EXPECT_EQ(menus.units.front().kind(), Kind::Text);
  ASSERT_TRUE(menus.resource.charsetLiteral);
  EXPECT_EQ(document->unit(*menus.resource.charsetLiteral)->source, u"ISO8859_1");
  EXPECT_EQ(document->parts()[*partNamed(*document, "help.txt")].resource.charset, "GBK");
  // Keys, images and the classes themselves are never offered.
  EXPECT_FALSE(partNamed(*document, "i.png"));
}

TEST_F(ResourceGameTest, TheTranslatedGameRunsWithEveryTextTranslated) {
  // The unmodified game runs first, so a later difference in output comes from the translations
  // and not from the build.
  const ShellRun original = RunResourceGame(dir.file("Game.jar"));
  ASSERT_EQ(original.code, 0) << original.out;
  EXPECT_NE(original.out.find("Saír"), std::string::npos) << original.out;

  const std::unique_ptr<Document> document = open(dir.file("Game.jar"));
  ASSERT_TRUE(document);
  translate(*document, "m.properties", u"Saír", u"Salir");
  translate(*document, "help.txt", u"按5键开始", u"按五键开始游戏");
  translate(*document, "d.dat", u"Sword", u"Меч");
  translate(*document, "d.dat", u"Stops arrows", u"Останавливает стрелы");
  translate(*document, "META-INF/MANIFEST.MF", u"Aventura", u"Приключение");
  translate(*document, "META-INF/MANIFEST.MF", u"Uma aventura", u"Приключение в пещерах");
  const Result<SaveReport> saved = document->save();
  ASSERT_TRUE(saved) << saved.error().describe();

  // Saving writes the translated game as Game_ru.jar beside the original.
  const std::string translated = dir.file("Game_ru.jar");
  const ShellRun run = RunResourceGame(translated);
  ASSERT_EQ(run.code, 0) << run.out;
  // Units left untranslated, such as Jogar, Shield and Cuts well, print as they were, and the
  // numbers in the records stay in place around the translated text.
  EXPECT_EQ(run.out, "Jogar\nSalir\nInstruções\n帮助\n按五键开始游戏\n\n100 Меч 10 Cuts well\n101 Shield 20 Останавливает стрелы\n");
  // Only the translated values changed, byte for byte, in the charset the game reads.
  EXPECT_EQ(entry(translated, "m.properties"), "# menus\r\njogar=Jogar\r\nsair=Salir\r\n\r\ninstrucoes=Instru\xE7\xF5" "es\r\n");
  const std::string manifest = entry(translated, "META-INF/MANIFEST.MF");
  EXPECT_NE(manifest.find("MIDlet-Name: Приключение\r\n"), std::string::npos) << manifest;
  // The label of MIDlet-1 is a unit of its own, left untranslated here.
  EXPECT_NE(manifest.find("MIDlet-1: Aventura, /i.png, r\r\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("MIDlet-Vendor: Estudio\r\n"), std::string::npos) << manifest;
  // A translated JAD, Game_ru.jad, is written too, carrying the new name and description.
  const std::vector<uint8_t> jad = ReadFileBytes(dir.file("Game_ru.jad"));
  const std::string jadText(jad.begin(), jad.end());
  EXPECT_NE(jadText.find("MIDlet-Name: Приключение\r\n"), std::string::npos) << jadText;
  EXPECT_NE(jadText.find("MIDlet-Description: Приключение в пещерах\r\n"), std::string::npos) << jadText;

  // The translated game opens with the translations as its texts.
  const std::unique_ptr<Document> reopened = open(translated);
  ASSERT_TRUE(reopened);
  // Reopening the saved game reads the translations as sources, and the record file still splits
  // into four units.
  const DocumentPart& records = reopened->parts()[*partNamed(*reopened, "d.dat")];
  ASSERT_EQ(records.units.size(), 4u);
  EXPECT_EQ(records.units[0].source, u"Меч");
  EXPECT_EQ(records.units[3].source, u"Останавливает стрелы");
}

TEST_F(ResourceGameTest, ACharsetTooSmallIsWidenedThroughTheGamesLiteralAsOneStep) {
  const std::unique_ptr<Document> document = open(dir.file("Game.jar"));
  ASSERT_TRUE(document);
  translate(*document, "m.properties", u"Jogar", u"Играть");
  const std::vector<CharsetMisfit> misfits = document->charsetMisfits();
  ASSERT_EQ(misfits.size(), 1u);
  // ISO-8859-1 holds none of these letters, so the whole translation is reported as missing.
  EXPECT_EQ(misfits.front().missing, u"Играть");
  const std::vector<ConsistencyFinding> findings = FindInconsistencies(*document);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings.front().kind, ConsistencyFinding::Kind::CharsetCannotHold);
  EXPECT_EQ(findings.front().detail, "the game reads this file through ISO-8859-1, which has no Играть");
  const Result<SaveReport> refused = document->save();
  // Saving is refused while a misfit remains, the message names the game's literal, and no output
  // jar is left behind.
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("ISO8859_1"), std::string::npos) << refused.error().message;
  EXPECT_FALSE(std::filesystem::exists(dir.file("Game_ru.jar")));

  const std::vector<Edit> fixes = document->charsetFixes();
  // Widening the charset takes a single edit; the list apply returns is kept to reverse it.
  ASSERT_EQ(fixes.size(), 1u);
  const std::vector<Edit> undo = document->apply(fixes);
  EXPECT_TRUE(document->charsetMisfits().empty());
  const Result<SaveReport> saved = document->save();
  ASSERT_TRUE(saved) << saved.error().describe();
  const ShellRun run = RunResourceGame(dir.file("Game_ru.jar"));
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.substr(0, run.out.find("帮助")), "Играть\nSaír\nInstruções\n");
  // The whole entry is UTF-8 now, the untranslated values too.
  EXPECT_EQ(entry(dir.file("Game_ru.jar"), "m.properties"), "# menus\r\njogar=Играть\r\nsair=Saír\r\n\r\ninstrucoes=Instruções\r\n");

  // Applying the returned edits restores the narrow charset, and the misfit comes back.
  document->apply(undo);
  EXPECT_EQ(document->charsetMisfits().size(), 1u);
}

// Entry names patched in place, in both headers, to ones of the same length whose side files
// would land outside the side folder: each such part is read-only, and said so at open.
TEST_F(ResourceGameTest, AResourceNamedOutsideTheSideFolderOpensReadOnlyWithItsReason) {
  const std::vector<uint8_t> original = ReadFileBytes(dir.file("Game.jar"));
  // Each replacement is as long as help.txt, eight bytes, so no offsets in the zip move; the cases
  // use a parent step, a leading slash, a drive letter and a backslash parent.
  for (const std::string& to : std::vector<std::string>{"../h.txt", "/elp.txt", "C:/h.txt", "..\\h.txt"}) {
    std::vector<uint8_t> bytes = original;
    const std::string from = "help.txt";
    int patched = 0;
    // The name appears twice in a zip, once in the entry's local header and once in the central
    // directory; the search resumes after each copy, and patched must end at 2.
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end(); ++patched) {
      at = std::copy(to.begin(), to.end(), at);
    }
    ASSERT_EQ(patched, 2) << to;
    // Every variant overwrites the same Evil.jar and opens it afresh.
    WriteFileBytes(dir.file("Evil.jar"), bytes);
    const std::unique_ptr<Document> document = open(dir.file("Evil.jar"));
    ASSERT_TRUE(document);
    const std::optional<std::size_t> part = partNamed(*document, to);
    ASSERT_TRUE(part) << to;
    EXPECT_TRUE(document->parts()[*part].readOnly()) << to;
    const auto said = std::find_if(document->problems().begin(), document->problems().end(),
                                   [&](const OpenProblem& problem) { return problem.className == to; });
    ASSERT_NE(said, document->problems().end()) << to;
    EXPECT_NE(said->error.describe().find("its name leads outside the side folder"), std::string::npos)
        << said->error.describe();
  }
}

// A JAD naming the game twice: the problem is said at open, and only the first line is translated.
TEST_F(ResourceGameTest, ARepeatedMidletNameIsSaidAtOpenAndItsSecondLineKept) {
  std::vector<uint8_t> jad = ReadFileBytes(dir.file("Game.jad"));
  const std::string second = "MIDlet-Name: Aventura\n";
  // The repeated line ends in a bare LF, unlike the CRLF lines before it.
  jad.insert(jad.end(), second.begin(), second.end());
  WriteFileBytes(dir.file("Game.jad"), jad);
  const std::unique_ptr<Document> document = open(dir.file("Game.jar"));
  ASSERT_TRUE(document);
  const auto said = std::find_if(document->problems().begin(), document->problems().end(),
                                 [](const OpenProblem& problem) { return problem.className == "the JAD"; });
  ASSERT_NE(said, document->problems().end());
  EXPECT_EQ(said->error.message,
            "MIDlet-Name is given more than once: only its first line is translated, the others stay as they are.");
  translate(*document, "META-INF/MANIFEST.MF", u"Aventura", u"Приключение");
  const Result<SaveReport> saved = document->save();
  ASSERT_TRUE(saved) << saved.error().describe();
  const std::vector<uint8_t> written = ReadFileBytes(dir.file("Game_ru.jad"));
  const std::string text(written.begin(), written.end());
  // The first MIDlet-Name line takes the translation; the repeated one stays byte for byte, LF
  // ending included, after the CRLF of the line before it.
  EXPECT_TRUE(text.starts_with("MIDlet-Name: Приключение\r\n")) << text;
  EXPECT_TRUE(text.ends_with("\r\n" + second)) << text;
}

TEST_F(ResourceGameTest, SideFilesKeepTheResourcesTranslations) {
  {
    const std::unique_ptr<Document> document = open(dir.file("Game.jar"));
    ASSERT_TRUE(document);
    translate(*document, "help.txt", u"帮助", u"说明");
    translate(*document, "META-INF/MANIFEST.MF", u"Aventura", u"Приключение");
    const Status saved = document->saveTranslations();
    ASSERT_TRUE(saved) << saved.error().describe();
  }
  // Side files mirror each entry's path inside Game.rus with .rus appended, nested folders
  // included.
  EXPECT_TRUE(std::filesystem::exists(dir.file("Game.rus/help.txt.rus")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("Game.rus/META-INF/MANIFEST.MF.rus")));
  const std::unique_ptr<Document> reopened = open(dir.file("Game.jar"));
  ASSERT_TRUE(reopened);
  // Unit 0 of each part comes back with its translation, for a resource and for the manifest
  // alike.
  EXPECT_EQ(reopened->parts()[*partNamed(*reopened, "help.txt")].units[0].translation, u"说明");
  EXPECT_EQ(reopened->parts()[*partNamed(*reopened, "META-INF/MANIFEST.MF")].units[0].translation, u"Приключение");
}
}  // namespace
