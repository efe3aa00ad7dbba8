#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/literal_usage.h"
#include "base/result.h"
#include "classfile/class_file.h"
#include "classfile/string_items.h"
#include "io/atomic_save.h"
#include "jar/jar.h"
#include "sidefile/side_file.h"

// Whether `path` names a jar: by its extension, in any case.
bool IsJarPath(const std::string& path);

// What a document was opened from.
enum class DocumentKind { Class, Folder, Jar };

// One class of a document: the class, its literals with their translations, and where those
// translations are kept.
struct DocumentClass {
  std::string name;          // its path inside the game, '/'-separated; a lone class: its file path
  std::string classPath;     // the class file on disk; empty inside a jar
  std::string sideFilePath;  // empty when the name cannot safely become a path: then read-only
  // A lone class's or a folder's, which are saved in place; a game keeps only the literals of its
  // classes and reads a class again from the jar when it is needed.
  std::unique_ptr<ClassFile> cls;
  ItemList items;
  SideFileEncoding sideFileEncoding = SideFileEncoding::Windows1251;
  std::optional<SideFileLoad> sideFile;  // what reading the side file found; nothing without one
  // What kind each literal is, one entry per item in the same order, without their uses (see
  // Document::uses); empty when the document was opened without analysis.
  LiteralUsage usage;
  // The kinds the user gave literals in place of the ones found: kept in the side file, and what
  // counts wherever a kind matters (KindOf).
  KindOverrides kindOverrides = {};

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

struct OpenOptions {
  // A side file for a lone class, or a folder of side files for a jar, in place of the usual one.
  std::string sideFiles;
  // Told of each class read, (done, total); returning false cancels the open.
  std::function<bool(std::size_t done, std::size_t total)> progress;
  // Whether to find where each literal is used and what kind it is; a command that only applies
  // translations has no use for it.
  bool analyse = true;
};

// What a save wrote, for the user.
struct SaveReport {
  std::string target;  // the class, folder or translated jar written
  SaveMode mode = SaveMode::Replaced;
  std::vector<std::string> notices;  // a signature dropped, a JAD rewritten, a file written in place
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
  std::vector<DocumentClass>& classes() { return parts; }
  const std::vector<DocumentClass>& classes() const { return parts; }
  const std::vector<OpenProblem>& problems() const { return openProblems; }
  // Saves cut short that opening or saving completed (or left alone), one sentence each for the user.
  const std::vector<std::string>& recoveryNotices() const { return recovered; }
  std::size_t literalCount() const;

  // Where the code of `part`, one of classes(), uses its literals: worked out when asked, since
  // the document keeps only their kinds.
  Result<ClassUses> uses(const DocumentClass& part) const;

  bool modified() const { return changed; }
  void setModified(bool value) { changed = value; }

  // Writes every class's translations to its side file, in the encoding it was read in.
  Status saveTranslations();
  // A class or a folder: writes the classes with their translations in place. A jar: writes the
  // side files and the translated game to defaultTarget(), and its JAD beside it.
  Result<SaveReport> save();
  // The same to another name: a lone class under `target`, which becomes the document's path;
  // a jar's translated game under `target`. A folder has no other name.
  Result<SaveReport> saveAs(const std::string& target);
  // A jar only: writes the translated game and its JAD under `target` and nothing else; the side
  // files and the modified flag stay as they are.
  Result<SaveReport> writeTranslatedGame(const std::string& target);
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
  Status buildSideFiles(Outputs& outputs, SideFileContents which) const;
  Status buildTranslatedGame(const std::string& target, Outputs& outputs, SaveReport& report) const;
  Result<SaveReport> saveClassesInPlace(const std::string& target);
  Result<SaveReport> saveJar(const std::string& target);

  DocumentKind sourceKind;
  std::string source;
  std::vector<DocumentClass> parts;
  std::vector<OpenProblem> openProblems;
  std::vector<std::string> recovered;
  std::optional<Jar> jar;
  bool changed = false;

  friend class DocumentOpener;
};
