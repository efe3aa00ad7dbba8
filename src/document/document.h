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

#include "analysis/literal_usage.h"
#include "base/result.h"
#include "classfile/class_file.h"
#include "document/text_unit.h"
#include "io/atomic_save.h"
#include "jar/jar.h"
#include "sidefile/side_file.h"

// Whether `path` ends in `extension` (".jad", in lower case), in any case.
bool HasExtension(const std::string& path, std::string_view extension);
// Whether `path` names a jar: by its extension, in any case.
bool IsJarPath(const std::string& path);

// What a document was opened from.
enum class DocumentKind { Class, Folder, Jar };

// One class of a document: the class, its literals as text units, and where their translations
// are kept.
struct DocumentClass {
  std::string name;          // its path inside the game, '/'-separated; a lone class: its file path
  std::string classPath;     // the class file on disk; empty inside a jar
  std::string sideFilePath;  // empty when the name cannot safely become a path: then read-only
  // A lone class's or a folder's, which are saved in place; a game keeps only the literals of its
  // classes and reads a class again from the jar when it is needed.
  std::unique_ptr<ClassFile> cls;
  // One per literal, in the class's order; changed only through Document::apply.
  std::vector<TextUnit> units;
  SideFileEncoding sideFileEncoding = SideFileEncoding::Windows1251;
  std::optional<SideFileLoad> sideFile;  // what reading the side file found; nothing without one
  // Whether each unit's kind found was worked out; not when the document was opened without
  // analysis (see Document::uses).
  bool analysed = false;

  bool readOnly() const { return sideFilePath.empty(); }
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
  std::string sideFiles;
  // Told of each class read, (done, total); returning false cancels the open.
  std::function<bool(std::size_t done, std::size_t total)> progress;
  // Whether to find where each literal is used and what kind it is; a command that only applies
  // translations has no use for it.
  bool analyse = true;
  // Whether to read the translations and kinds kept in side files; not for a catalog that alone
  // translates.
  bool readSideFiles = true;
  // When given, each class is handed to it as soon as it is read, in the document's order and
  // with its class file, then dropped: classes() stays empty, and a game is worked through in
  // the memory of its largest class. An error it returns ends the open with that error.
  std::function<Status(const Document& document, DocumentClass& part)> visit = {};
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
  const std::vector<DocumentClass>& classes() const { return parts; }
  // The unit at `place`; nothing when there is none.
  const TextUnit* unit(UnitPlace place) const;
  const std::vector<OpenProblem>& problems() const { return openProblems; }
  // Saves cut short that opening or saving completed (or left alone), one sentence each for the user.
  const std::vector<std::string>& recoveryNotices() const { return recovered; }
  std::size_t literalCount() const;

  // Where the code of `part`, one of classes(), uses its literals: worked out when asked, since
  // the document keeps only their kinds.
  Result<ClassUses> uses(const DocumentClass& part) const;

  // Changes translations and kinds: the one way they change. Returns the edits that undo these,
  // in the order to apply them; an edit that names no unit or changes nothing is left out.
  std::vector<Edit> apply(std::span<const Edit> edits);
  // Whether a translation or a kind differs from what was last opened or saved.
  bool modified() const { return !unsaved.empty(); }

  // The encoding of side files that are not there yet; one that cannot hold a translation is
  // written in UTF-8 all the same, as is a side file already there.
  void setNewSideFileEncoding(SideFileEncoding encoding) { newSideFiles = encoding; }
  // The encoding the side file of `part` will be written in by the next save.
  SideFileEncoding sideFileEncodingFor(const DocumentClass& part) const;

  // Writes every class's translations to its side file, in the encoding it was read in.
  Status saveTranslations();
  // A class or a folder: writes the classes with their translations in place. A jar: writes the
  // side files and the translated game to defaultTarget(), and its JAD beside it.
  Result<SaveReport> save();
  // The same to another name: a lone class under `target`, which becomes the document's path;
  // a jar's translated game under `target`, with the side files in a folder beside it named after
  // the source ("Out/Game.rus/"), where the next saves put them too. A folder has no other name.
  Result<SaveReport> saveAs(const std::string& target);
  // A jar only: writes the translated game and its JAD under `target` and nothing else; the side
  // files and the modified state stay as they are.
  Result<SaveReport> writeTranslatedGame(const std::string& target);
  // A lone class only: writes the class with its translations to `target` and nothing else; the
  // document, its side file and the modified state stay as they are.
  Result<SaveReport> writeTranslatedClass(const std::string& target);
  // Where save() puts a jar's translated game: "<name>_ru.jar" beside the source.
  std::string defaultTarget() const;

private:
  Document(DocumentKind kind, std::string path) : sourceKind(kind), source(std::move(path)) {}

  class Outputs;

  bool needsSideFile(const DocumentClass& part) const;
  // Where the journals of this document's saves go: a folder's own, else the file's folder.
  std::string journalFolder() const;
  Status completeInterruptedSaves();
  Result<std::unique_ptr<ClassFile>> readJarClass(const DocumentClass& part) const;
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
  void markSaved() { unsaved.clear(); }

  // What a unit changed since the last save held then.
  struct SavedUnit {
    std::u16string translation;
    std::optional<Kind> kindGiven;
  };

  DocumentKind sourceKind;
  std::string source;
  std::vector<DocumentClass> parts;
  std::vector<OpenProblem> openProblems;
  std::vector<std::string> recovered;
  std::optional<Jar> jar;
  std::map<UnitPlace, SavedUnit> unsaved;
  std::optional<SideFileEncoding> newSideFiles;
  std::optional<std::string> gameTarget;  // a jar's last Save As

  friend class DocumentOpener;
};
