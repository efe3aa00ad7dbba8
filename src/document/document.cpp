#include "document/document.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "classfile/string_literals.h"
#include "document/literal_context.h"
#include "io/save_journal.h"
#include "io/whole_file.h"
#include "jar/jad.h"
#include "jar/jar_writer.h"
#include "sidefile/side_file_format.h"

namespace fs = std::filesystem;

namespace {
bool HasTranslation(const DocumentClass& part) {
  for (const StringItem& item : part.items) {
    if (!item.record.translation.empty()) return true;
  }
  return false;
}

bool HasKindOverride(const DocumentClass& part) {
  return std::any_of(part.kindOverrides.begin(), part.kindOverrides.end(),
                     [](const std::optional<Kind>& kind) { return kind.has_value(); });
}

// Names the class in a message about one class of many.
Error AboutClass(const DocumentClass& part, const Error& error) {
  return Error{part.name + ": " + error.message, error.detail, error.code};
}

// Every translated class built in memory; nothing is written yet. Dropping the result puts the
// classes back as they were.
struct BuiltClass {
  DocumentClass* part;
  ClassTranslation translation;
};

// `everyClass` builds the untranslated classes too, for a copy that must be written whole.
Result<std::vector<BuiltClass>> BuildTranslatedClasses(std::vector<DocumentClass>& parts, bool everyClass) {
  std::vector<BuiltClass> built;
  for (DocumentClass& part : parts) {
    if (!everyClass && !HasTranslation(part)) continue;
    Result<ClassTranslation> translated = TranslateClass(*part.cls, part.items);
    if (!translated) return AboutClass(part, translated.error());
    built.push_back({&part, std::move(*translated)});
  }
  return built;
}

// A side file that is not there yet is written in the classic code page unless a translation
// would not read back from it as typed; then it is written in UTF-8, which keeps every text.
SideFileEncoding EncodingFor(const DocumentClass& part) {
  if (part.sideFile) return part.sideFileEncoding;
  for (const StringItem& item : part.items) {
    if (!PreviewReadBack(item.record.translation, SideFileEncoding::Windows1251).changes.empty()) {
      return SideFileEncoding::Utf8;
    }
  }
  return SideFileEncoding::Windows1251;
}
}  // namespace

std::size_t Document::literalCount() const {
  std::size_t count = 0;
  for (const DocumentClass& part : parts) count += part.items.size();
  return count;
}

Result<ClassUses> Document::uses(const DocumentClass& part) const {
  std::unique_ptr<ClassFile> read;
  if (!part.cls) {
    Result<std::unique_ptr<ClassFile>> loaded = readJarClass(part);
    if (!loaded) return loaded.error();
    read = std::move(*loaded);
  }
  const ClassFile& cls = part.cls ? *part.cls : *read;
  return ClassUses{OwnClassName(cls), AnalyseClass(cls)};
}

// In a game, a class that has no side file and nothing to put in one is left without: a game of
// thousands of classes gets side files only for those being translated. A lone class always has
// one, as it always had.
bool Document::needsSideFile(const DocumentClass& part) const {
  if (sourceKind == DocumentKind::Class || HasTranslation(part) || HasKindOverride(part)) return true;
  std::error_code unknown;  // taken as there: it is then written
  return fs::exists(part.sideFilePath, unknown) || unknown;
}

// Every output of a save, each built whole in memory or made beside its target (the translated
// game, too large to hold twice) before any is put in place, so that all are put in place
// together: a game of thousands of classes saves in one flush to the disk, and a file that cannot
// be built stops the save before any changes.
class Document::Outputs {
public:
  // Content made while it is saved, straight into its file.
  void add(std::string path, ContentWriter write) { held.push_back({std::move(path), {}, std::move(write), false}); }
  // A side file of a game gets its folder made when it is saved.
  void addSideFile(std::string path, const std::string& text, bool inGame) {
    held.push_back({std::move(path), std::vector<uint8_t>(text.begin(), text.end()), {}, inGame});
  }

  Result<std::vector<SaveMode>> save(Document& document) const {
    if (Status recovered = document.completeInterruptedSaves(); !recovered) return recovered.error();
    std::vector<PendingSave> files;
    for (const Output& output : held) files.push_back({output.path, output.bytes, output.write, output.makeFolder});
    return SaveFiles(files, document.journalFolder());
  }

private:
  struct Output {
    std::string path;
    std::vector<uint8_t> bytes;
    ContentWriter write;
    bool makeFolder;
  };
  std::vector<Output> held;
};

// A class saved in place keeps no translations to write; the kinds given it have nowhere else to go.
Status Document::buildSideFiles(Outputs& outputs, SideFileContents which) const {
  const bool kindsOnly = which == SideFileContents::KindsOnly;
  for (const DocumentClass& part : parts) {
    if (part.readOnly() || !(kindsOnly ? !part.kindOverrides.empty() : needsSideFile(part))) continue;
    Result<SideFileText> text =
        kindsOnly ? SideFileKindsContent(part.sideFilePath, part.items, EncodingFor(part), part.kindOverrides)
                  : SideFileContent(part.sideFilePath, part.items, EncodingFor(part), part.kindOverrides);
    if (!text) return text.error();
    if (!text->unchanged) outputs.addSideFile(part.sideFilePath, text->content, sourceKind == DocumentKind::Jar);
  }
  return {};
}

std::string Document::journalFolder() const {
  const std::string folder = fs::path(source).parent_path().string();
  return sourceKind == DocumentKind::Folder ? source : folder.empty() ? "." : folder;
}

Status Document::completeInterruptedSaves() {
  Result<RecoveredSaves> done = CompleteInterruptedSaves(journalFolder());
  if (!done) return done.error();
  for (const InterruptedSave& save : *done) recovered.push_back(save.describe());
  return {};
}

Status Document::saveTranslations() {
  Outputs outputs;
  if (Status built = buildSideFiles(outputs, SideFileContents::Translations); !built) return built;
  Result<std::vector<SaveMode>> saved = outputs.save(*this);
  if (!saved) return saved.error();
  return {};
}

Result<SaveReport> Document::save() {
  return sourceKind == DocumentKind::Jar ? saveJar(defaultTarget()) : saveClassesInPlace(source);
}

Result<SaveReport> Document::saveAs(const std::string& target) {
  switch (sourceKind) {
    case DocumentKind::Jar: return saveJar(target);
    case DocumentKind::Class: return saveClassesInPlace(target);
    case DocumentKind::Folder: break;
  }
  return Error{"A folder of classes is saved in place; it has no other name.", {}};
}

std::string Document::defaultTarget() const {
  const fs::path jarPath(source);
  return (jarPath.parent_path() / (jarPath.stem().string() + "_ru" + jarPath.extension().string())).string();
}

// Each class goes in place on its own; the classes built before anything is written, so that a
// translation that does not fit stops the save before any file changes.
Result<SaveReport> Document::saveClassesInPlace(const std::string& target) {
  if (Status done = completeInterruptedSaves(); !done) return done.error();
  Result<std::vector<BuiltClass>> built = BuildTranslatedClasses(parts, target != source);
  if (!built) return built.error();
  SaveReport report{target, SaveMode::Replaced, {}};
  for (BuiltClass& each : *built) {
    const std::string& path = sourceKind == DocumentKind::Class ? target : each.part->classPath;
    Result<SaveMode> saved = SaveFile(path, each.translation.bytes());
    if (!saved) return sourceKind == DocumentKind::Class ? saved.error() : AboutClass(*each.part, saved.error());
    if (*saved == SaveMode::WrittenInPlace) report.mode = SaveMode::WrittenInPlace;
    each.translation.commit(each.part->items);
  }
  if (sourceKind == DocumentKind::Class && target != source) {
    DocumentClass& part = parts.front();
    // Translations follow the class to its new name, as they always have.
    if (part.sideFilePath == SideFilePath(part.classPath)) part.sideFilePath = SideFilePath(target);
    part.classPath = part.name = source = target;
  }
  // After the rename above, so that the kinds follow a class saved under another name.
  Outputs kinds;
  if (Status sides = buildSideFiles(kinds, SideFileContents::KindsOnly); !sides) return sides.error();
  if (Result<std::vector<SaveMode>> saved = kinds.save(*this); !saved) return saved.error();
  changed = false;
  return report;
}

// The game is never written over: its translated copy, its JAD and the side files that let the
// source reopen with its translations are made beside their targets, then put in place together.
Result<SaveReport> Document::saveJar(const std::string& target) {
  Outputs outputs;
  SaveReport report{target, SaveMode::Replaced, {}};
  if (Status game = buildTranslatedGame(target, outputs, report); !game) return game.error();
  if (Status sides = buildSideFiles(outputs, SideFileContents::Translations); !sides) return sides.error();
  Result<std::vector<SaveMode>> saved = outputs.save(*this);
  if (!saved) return saved.error();
  report.mode = saved->front();
  changed = false;
  return report;
}

Result<SaveReport> Document::writeTranslatedGame(const std::string& target) {
  Outputs outputs;
  SaveReport report{target, SaveMode::Replaced, {}};
  if (Status game = buildTranslatedGame(target, outputs, report); !game) return game.error();
  Result<std::vector<SaveMode>> saved = outputs.save(*this);
  if (!saved) return saved.error();
  report.mode = saved->front();
  return report;
}

Result<std::unique_ptr<ClassFile>> Document::readJarClass(const DocumentClass& part) const {
  const std::optional<std::size_t> entry = jar->find(part.name);
  if (!entry) return AboutClass(part, Error{"The jar no longer has the class.", {}});
  Result<std::vector<uint8_t>> bytes = jar->read(*entry);
  if (!bytes) return AboutClass(part, bytes.error());
  return ReadClassFile(std::move(*bytes));
}

// The translated game first in `outputs`, its JAD after it, which needs the game's size. Each
// translated class is read again from the jar and dropped once translated; the game itself is
// written when `outputs` are saved, and only then are its notices added to `report`.
Status Document::buildTranslatedGame(const std::string& target, Outputs& outputs, SaveReport& report) const {
  if (sourceKind != DocumentKind::Jar) return Error{"Only a game in a jar has a translated copy.", source};
  std::error_code error;
  if (fs::equivalent(target, source, error)) {
    return Error{"The translated game cannot replace its source " + source + ".", {}};
  }
  auto replaced = std::make_shared<ReplacedEntries>();
  for (const DocumentClass& part : parts) {
    if (!HasTranslation(part)) continue;
    Result<std::unique_ptr<ClassFile>> cls = readJarClass(part);
    if (!cls) return cls.error();
    Result<ClassTranslation> translated = TranslateClass(**cls, part.items);
    if (!translated) return AboutClass(part, translated.error());
    replaced->emplace(part.name, translated->bytes());
  }
  const fs::path jadTarget = fs::path(target).replace_extension(".jad");
  std::optional<std::vector<uint8_t>> jadSource;
  if (const std::optional<fs::path> jadPath = FindJad(source)) {
    Result<std::vector<uint8_t>> jadBytes = ReadWholeFile(jadPath->string());
    if (!jadBytes) return jadBytes.error();
    if (fs::equivalent(jadTarget, *jadPath, error)) {
      return Error{"The translated game's JAD cannot replace its source " + jadPath->string() + ".", {}};
    }
    jadSource = std::move(*jadBytes);
  }

  auto jarSize = std::make_shared<uint64_t>(0);
  outputs.add(target, [this, replaced, jarSize, &report](SaveOutput& out) -> Status {
    Result<WrittenJar> written = WriteJar(*jar, *replaced, out);
    if (!written) return written.error();
    *jarSize = written->size;
    report.notices.insert(report.notices.end(), written->notices.begin(), written->notices.end());
    return {};
  });
  if (!jadSource) return {};
  outputs.add(jadTarget.string(), [jad = std::move(*jadSource), jarSize, jarName = fs::path(target).filename().string(),
                                   jadName = jadTarget.string(), &report](SaveOutput& out) -> Status {
    RewrittenJad rewritten = RewriteJad(jad, *jarSize, jarName);
    out.append(rewritten.bytes);
    report.notices.push_back("Wrote " + jadName);
    report.notices.insert(report.notices.end(), rewritten.notices.begin(), rewritten.notices.end());
    return {};
  });
  return {};
}
