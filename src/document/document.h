#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/decoded_class.h"
#include "analysis/literal_usage.h"
#include "analysis/resource_reads.h"
#include "base/result.h"
#include "classfile/class_file.h"
#include "document/language_files.h"
#include "document/target_language.h"
#include "document/text_unit.h"
#include "io/atomic_save.h"
#include "jar/jar.h"
#include "jar/jar_writer.h"
#include "resource/layouts.h"
#include "resource/text_file.h"
#include "sidefile/side_file.h"

// Whether `path` ends in `extension` (".jad", in lower case), in any case.
bool HasExtension(const std::string& path, std::string_view extension);
// Whether `path` names a jar: by its extension, in any case.
bool IsJarPath(const std::string& path);

// What a document was opened from.
enum class DocumentKind { Class, Folder, Jar };

// What a part of a document holds its units in.
enum class PartKind : uint8_t {
  Class,       // literals of a class
  Resource,    // texts of a resource, in one of the layouts of resource/layouts.h
  Descriptor,  // the game's name and labels, in its manifest and its JAD
};

// How the texts of a resource were found.
enum class Evidence : uint8_t {
  Code,      // the code names it and is seen to read it
  DataName,  // a text of another entry names it
  Shape,     // its bytes look like text: nothing tells how the game reads them
};

// How the game reads a resource, and so how it is written back.
struct ResourceForm {
  Evidence evidence = Evidence::Code;
  LayoutName layout = LayoutName::Lines;
  std::string charset;          // a text file's, as iconv names it
  bool charsetGuessed = false;  // no code names it: a detector's guess, and its units of unknown kind
  TextLayout lines = TextLayout::Lines;
  // The literal of a class that names the charset to the game: the entry is written in the
  // charset it is translated to. Nothing when the code names none.
  std::optional<UnitPlace> charsetLiteral;
  ResourceDecoding decoding;   // where the game reads it, and with what call
  std::string readerClass;     // the entry of the class that reads it
  std::vector<std::string> attributes;  // a descriptor's, one per unit ("MIDlet-Name")
  std::string readOnlyReason;  // why its units are listed but cannot be translated
  // Why its strings are rewritten where they stand, each translation within the bytes of its text
  // (one budget per unit); empty when they may move.
  std::string inPlaceReason;
  std::vector<std::size_t> byteBudgets;
  std::u16string characterMap;  // a character-map file's: the character of each byte

  LayoutContext context() const { return {charset, lines, characterMap}; }
};

// One part of a document: a class, or a resource of a game, with its units and where their
// translations are kept.
struct DocumentPart {
  std::string name;          // its path inside the game, '/'-separated; a lone class: its file path
  std::string classPath;     // the class file on disk; empty inside a jar
  std::string sideFilePath;  // empty when the name cannot safely become a path: then read-only
  // A lone class's or a folder's, which are saved in place; a game keeps only the literals of its
  // classes and reads a class again from the jar when it is needed.
  std::unique_ptr<ClassFile> cls;
  // The view of `cls` the open decoded, kept while a class is handed to a visitor so that what it
  // asks of the code is not decoded again; none otherwise.
  std::shared_ptr<const DecodedClass> decoded;
  // One per literal, in the class's order; changed only through Document::apply.
  std::vector<TextUnit> units;
  SideFileEncoding sideFileEncoding = SideFileEncoding::Windows1251;
  std::optional<SideFileLoad> sideFile;  // what reading the side file found; nothing without one
  // Whether each unit's kind found was worked out; not when the document was opened without
  // analysis (see Document::uses).
  bool analysed = false;
  PartKind kind = PartKind::Class;
  ResourceForm resource;  // a resource's

  bool readOnly() const { return sideFilePath.empty(); }
  bool isClass() const { return kind == PartKind::Class; }
};

// Where the code of a class uses each of its literals.
struct ClassUses {
  std::string owner;   // the class's own name, "com.x.B"; empty when its pool does not give it
  LiteralUsage usage;  // one entry per item, with its uses
};

// A class of a game that could not be opened, told once; the rest of the game opens.
struct OpenProblem {
  std::string className;
  Error error;
};

class Document;

struct OpenOptions {
  // A side file for a lone class, or a folder of side files for a jar, in place of the usual one.
  std::string sideFiles = {};
  // Told of each class read, (done, total); returning false cancels the open.
  std::function<bool(std::size_t done, std::size_t total)> progress = {};
  // Whether to find where each literal is used and what kind it is; a command that only applies
  // translations has no use for it.
  bool analyse = true;
  // Whether a jar's resources that the game reads as text or records, and its name, are opened
  // with its classes, after them.
  bool resources = true;
  // Whether, of those resources, the entries no code is seen to read are scanned for text by the
  // shape of their bytes.
  bool scanShapes = true;
  // Whether to read the translations and kinds kept in side files; not for a catalog that alone
  // translates.
  bool readSideFiles = true;
  // When given, each class is handed to it as soon as it is read, in the document's order and
  // with its class file, then dropped: parts() stays empty, and a game is worked through in
  // the memory of its largest class. An error it returns ends the open with that error.
  std::function<Status(const Document& document, DocumentPart& part)> visit = {};
  // The language the game is translated into: it names the side files read and written, and the
  // translated game (see target_language.h).
  std::string language = std::string(kRussian);
};

// A text resource whose translations need characters its charset (or character map) lacks.
struct CharsetMisfit {
  std::size_t part = 0;
  std::string charset;     // the one it would be written in, or "the game's character map"
  std::u16string missing;  // the characters it lacks, each once
  // The class literal through which the game names the charset; nothing when it names none, and
  // then the entry cannot be written in another.
  std::optional<UnitPlace> literal;

  // One sentence for the user: what is lacking, and what would fix it.
  std::string describe(const class Document& document) const;
};

// What a save wrote, for the user.
struct SaveReport {
  std::string target;  // the class, folder or translated jar written
  SaveMode mode = SaveMode::Replaced;
  // a signature dropped, a JAD rewritten, a file written in place, a side file now in UTF-8
  std::vector<std::string> notices;
};

// What is open: the window shows one document, and the command line's commands open the same.
// It knows nothing of the window; every failure comes back as a value and leaves the document as
// it was. A lone class or a folder of classes is saved in place, where its translations become
// the literals' texts; a jar is the source and is never written: its translations stay in its
// side files and go into a translated copy.
class Document {
public:
  // Opens a class, a folder of classes (every .class below it, in path order) or a jar. Classes
  // without literals are left out; in a folder or a jar a class that does not load is told in
  // problems() and the rest opens.
  static Result<std::unique_ptr<Document>> Open(const std::string& path, const OpenOptions& options = {});

  DocumentKind kind() const { return sourceKind; }
  // The path the document was opened from, or a lone class's last Save As.
  const std::string& path() const { return source; }
  // The language it is translated into, a tag in its usual case ("ru", "pt-BR").
  const std::string& language() const { return targetLanguage; }
  const std::vector<DocumentPart>& parts() const { return allParts; }
  // A jar's archive, as it was opened; nothing for a class or a folder.
  const Jar* game() const { return jar ? &*jar : nullptr; }
  // The unit at `place`; nothing when there is none.
  const TextUnit* unit(UnitPlace place) const;
  const std::vector<OpenProblem>& problems() const { return openProblems; }
  // The characters of the fonts the game draws from images, sorted, each once, as they will be
  // saved: a map's translation grows its font; empty when it draws its texts with the phone's fonts only.
  std::u16string gameFont() const;
  // Reads again the fonts that file layouts hold (a font file, a packed range), as edited in the
  // side folder: after letters are added to one.
  void findFileFonts();
  // Whether the unit is the character map of a font the game draws from an image.
  bool isFontMap(UnitPlace place) const;
  // Those units, in order; known only when the document was opened with its analysis.
  const std::vector<UnitPlace>& fontMapPlaces() const { return fontMaps; }
  // A jar's folder of side files, where edited entries (a font's image) are kept too; empty otherwise.
  const std::string& sideFiles() const { return sideFolder; }
  // The entries of a jar edited in its side folder under their own names (a font's grown image),
  // which a save writes into the translated game in place of the jar's.
  std::vector<std::string> editedEntries() const;
  // Saves cut short that opening or saving completed (or left alone), one sentence each for the user.
  const std::vector<std::string>& recoveryNotices() const { return recovered; }
  std::size_t literalCount() const;
  // Whether any class read, with literals or without, measures texts in a font (MeasuresText).
  bool measuresTexts() const { return textMeasured; }

  // Where the code of `part`, one of parts(), uses its literals: worked out when asked, since
  // the document keeps only their kinds.
  Result<ClassUses> uses(const DocumentPart& part) const;

  // Changes translations and kinds: the one way they change. Returns the edits that undo these,
  // in the order to apply them; an edit that names no unit or changes nothing is left out.
  std::vector<Edit> apply(std::span<const Edit> edits);
  // Whether a translation, a kind or the way of the language files differs from what was last
  // opened or saved.
  bool modified() const { return !unsaved.empty() || languageWay != savedLanguageWay; }
  // The units whose translation or kind differs from what was last opened or saved, in order.
  std::vector<UnitPlace> modifiedPlaces() const;

  // The game's texts that it keeps in several languages, a file each; none for a class or a folder.
  const std::vector<LanguageFiles>& languageFiles() const { return languageSets; }
  // How the translations of those files are written; kept in the side folder with the side files.
  const LanguageChoice& languageChoice() const { return languageWay; }
  // Fails, changing nothing, for a way the game's files cannot take.
  Status setLanguageChoice(const LanguageChoice& choice);
  // The entry the translations of `part` go to when the way of its language files sends them to
  // another than its own; nothing where they go into it.
  std::optional<std::string> translationTarget(const DocumentPart& part) const;
  // The texts at `place`'s position in the other languages' files, by their codes, where its part
  // is one of files that hold the same texts side by side.
  std::vector<std::pair<std::string, std::u16string>> otherLanguages(UnitPlace place) const;

  // The encoding of side files that are not there yet; one that cannot hold a translation is
  // written in UTF-8 all the same, as is a side file already there.
  void setNewSideFileEncoding(SideFileEncoding encoding) { newSideFiles = encoding; }
  // The encoding the side file of `part` will be written in by the next save.
  SideFileEncoding sideFileEncodingFor(const DocumentPart& part) const;

  // The text resources whose translations their charsets cannot hold; a game with any is not saved.
  std::vector<CharsetMisfit> charsetMisfits() const;
  // The fix a translator makes by hand, as edits: each charset literal of a misfit translated to
  // "UTF-8", so that the game reads, and the save writes, every entry read through it in UTF-8.
  std::vector<Edit> charsetFixes() const;
  // The charset a text resource is written in: the one its charset literal is translated to.
  Result<std::string> writtenCharset(const DocumentPart& part) const;

  // Writes every class's translations to its side file, in the encoding it was read in.
  Status saveTranslations();
  // A class or a folder: writes the classes with their translations in place. A jar: writes the
  // side files and the translated game to defaultTarget(), and its JAD beside it.
  Result<SaveReport> save();
  // The same to another name: a lone class under `target`, which becomes the document's path;
  // a jar's translated game under `target`, with the side files in a folder beside it named after
  // the source ("Out/Game.rus/", "Out/Game.de/"), where the next saves put them too. A folder has no other name.
  Result<SaveReport> saveAs(const std::string& target);
  // A jar only: writes the translated game and its JAD under `target` and nothing else; the side
  // files and the modified state stay as they are.
  Result<SaveReport> writeTranslatedGame(const std::string& target);
  // A lone class only: writes the class with its translations to `target` and nothing else; the
  // document, its side file and the modified state stay as they are.
  Result<SaveReport> writeTranslatedClass(const std::string& target);
  // Where save() puts a jar's translated game: "<name>_<language>.jar" beside the source.
  std::string defaultTarget() const;

private:
  Document(DocumentKind kind, std::string path, std::string language)
      : sourceKind(kind), source(std::move(path)), targetLanguage(std::move(language)) {}

  class Outputs;

  bool needsSideFile(const DocumentPart& part) const;
  // Where the journals of this document's saves go: a folder's own, else the file's folder.
  std::string journalFolder() const;
  Status completeInterruptedSaves();
  Result<std::unique_ptr<ClassFile>> readJarClass(const DocumentPart& part) const;
  Result<std::vector<uint8_t>> readJarEntry(const std::string& name) const;
  // The translated entries of the game: classes, resources and its manifest; `jad` gets its texts.
  struct TranslatedEntries {
    ReplacedEntries replaced;
    ReplacedEntries added;
    std::vector<std::string> notices;
  };
  Status buildReplacedEntries(TranslatedEntries& entries, std::optional<std::vector<uint8_t>>& jad) const;
  // The translated language file of each of languageFiles() that goes elsewhere than its own entry.
  Result<std::map<const LanguageFiles*, const DocumentPart*>> filesWrittenElsewhere() const;
  Status writeLanguageFile(const LanguageFiles& files, const DocumentPart& part, TranslatedEntries& entries) const;
  // The texts of `part` as written: a language table adding a language keeps the name of the
  // translated one, which the new record takes.
  Result<std::vector<uint8_t>> writtenResource(const DocumentPart& part, std::span<const uint8_t> bytes,
                                               const std::map<const LanguageFiles*, const DocumentPart*>& elsewhere) const;
  std::u16string addedLanguageName(const LanguageFiles& files, const LanguageFile& translated) const;
  // The entries edited in the side folder under their own names, such as a font's grown image.
  Status addEditedEntries(ReplacedEntries& replaced) const;
  // Side files with the translations, or with the kinds alone once the translations are in the classes.
  enum class SideFileContents { Translations, KindsOnly };
  Status buildSideFiles(Outputs& outputs, SideFileContents which);
  Status buildTranslatedGame(const std::string& target, Outputs& outputs, SaveReport& report) const;
  Result<SaveReport> saveClassesInPlace(const std::string& target);
  Result<SaveReport> saveJar(const std::string& target);
  Result<SaveReport> saveJarAs(const std::string& target);
  // Each class's side-file path, to put back after a save under another name that failed.
  std::vector<std::string> SideFilePaths() const;
  void RestoreSideFilePaths(const std::vector<std::string>& paths);

  // Every unit as it is on disk now, the units being left out.
  void markSaved() {
    unsaved.clear();
    savedLanguageWay = languageWay;
  }

  // What a unit changed since the last save held then.
  struct SavedUnit {
    std::u16string translation;
    std::optional<Kind> kindGiven;
    bool needsReview = false;

    bool operator==(const SavedUnit&) const = default;
  };

  DocumentKind sourceKind;
  std::string source;
  std::string targetLanguage;
  std::vector<DocumentPart> allParts;
  std::vector<OpenProblem> openProblems;
  std::vector<std::string> recovered;
  std::optional<Jar> jar;
  // What the game's own methods do with the strings they are given, once every class is read.
  GameMethods gameMethods;
  std::u16string fontCharacters;
  std::vector<UnitPlace> fontMaps;  // the units that are font maps, in order
  std::u16string fileFontCharacters;  // of the fonts file layouts hold
  std::string sideFolder;
  std::map<UnitPlace, SavedUnit> unsaved;
  std::optional<SideFileEncoding> newSideFiles;
  std::optional<std::string> gameTarget;  // a jar's last Save As
  // Where the choice of languageWay is kept: with the side files, which a Save As moves.
  std::string choiceFolder;
  std::vector<LanguageFiles> languageSets;
  LanguageChoice languageWay;
  LanguageChoice savedLanguageWay;
  bool textMeasured = false;

  friend class DocumentOpener;
};
