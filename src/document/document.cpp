#include "document/document.h"

#include <algorithm>
#include <filesystem>

#include "classfile/string_literals.h"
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

std::span<const uint8_t> Bytes(const std::vector<uint8_t>& bytes) { return bytes; }
}  // namespace

std::size_t Document::literalCount() const {
  std::size_t count = 0;
  for (const DocumentClass& part : parts) count += part.items.size();
  return count;
}

// In a game, a class that has no side file and nothing to put in one is left without: a game of
// thousands of classes gets side files only for those being translated. A lone class always has
// one, as it always had.
bool Document::needsSideFile(const DocumentClass& part) const {
  if (sourceKind == DocumentKind::Class || HasTranslation(part) || HasKindOverride(part)) return true;
  std::error_code unknown;  // taken as there: it is then written
  return fs::exists(part.sideFilePath, unknown) || unknown;
}

// Every side file is built before any is written, and all are put in place together: a game of
// thousands of classes saves in one flush to the disk, and a file that cannot be built stops the
// save before any changes.
Status Document::saveTranslations() { return writeSideFiles(SideFileContents::Translations); }

// A class saved in place keeps no translations to write; the kinds given it have nowhere else to go.
Status Document::writeSideFiles(SideFileContents which) {
  const bool kindsOnly = which == SideFileContents::KindsOnly;
  std::vector<const DocumentClass*> saving;
  for (const DocumentClass& part : parts) {
    if (!part.readOnly() && (kindsOnly ? !part.kindOverrides.empty() : needsSideFile(part))) saving.push_back(&part);
  }
  std::vector<std::string> contents;
  contents.reserve(saving.size());  // the files below point into them
  std::vector<PendingSave> files;
  for (const DocumentClass* part : saving) {
    Result<std::string> content =
        kindsOnly ? SideFileKindsContent(part->sideFilePath, part->items, EncodingFor(*part), part->kindOverrides)
                  : SideFileContent(part->sideFilePath, part->items, EncodingFor(*part), part->kindOverrides);
    if (!content) return content.error();
    const std::string& bytes = contents.emplace_back(std::move(*content));
    files.push_back({part->sideFilePath, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}});
  }
  if (sourceKind == DocumentKind::Jar) {
    std::error_code ignored;  // a folder that cannot be made is told by the save below
    for (const PendingSave& file : files) fs::create_directories(fs::path(file.path).parent_path(), ignored);
  }
  Result<std::vector<SaveMode>> saved = SaveFiles(files);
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
  if (Status kinds = writeSideFiles(SideFileContents::KindsOnly); !kinds) return kinds.error();
  changed = false;
  return report;
}

// The game is never written over: its translated copy is built whole in memory, then put in place
// with its JAD, and the translations go to the side files so that the source reopens with them.
Result<SaveReport> Document::saveJar(const std::string& target) {
  Result<SaveReport> report = writeTranslatedGame(target);
  if (!report) return report;
  if (Status sides = saveTranslations(); !sides) return sides.error();
  changed = false;
  return report;
}

Result<SaveReport> Document::writeTranslatedGame(const std::string& target) {
  if (sourceKind != DocumentKind::Jar) return Error{"Only a game in a jar has a translated copy.", source};
  std::error_code error;
  if (fs::equivalent(target, source, error)) {
    return Error{"The translated game cannot replace its source " + source + ".", {}};
  }
  Result<std::vector<BuiltClass>> built = BuildTranslatedClasses(parts, false);
  if (!built) return built.error();
  ReplacedEntries replaced;
  for (const BuiltClass& each : *built) replaced.emplace(each.part->name, each.translation.bytes());
  Result<WrittenJar> written = WriteJar(*jar, replaced);
  if (!written) return written.error();
  SaveReport report{target, SaveMode::Replaced, std::move(written->notices)};

  std::optional<RewrittenJad> jad;
  const fs::path jadTarget = fs::path(target).replace_extension(".jad");
  if (const std::optional<fs::path> jadSource = FindJad(source)) {
    Result<std::vector<uint8_t>> jadBytes = ReadWholeFile(jadSource->string());
    if (!jadBytes) return jadBytes.error();
    if (fs::equivalent(jadTarget, *jadSource, error)) {
      return Error{"The translated game's JAD cannot replace its source " + jadSource->string() + ".", {}};
    }
    jad = RewriteJad(*jadBytes, written->bytes.size(), fs::path(target).filename().string());
  }

  Result<SaveMode> saved = SaveFile(target, Bytes(written->bytes));
  if (!saved) return saved.error();
  report.mode = *saved;
  if (jad) {
    if (Result<SaveMode> jadSaved = SaveFile(jadTarget.string(), Bytes(jad->bytes)); !jadSaved) return jadSaved.error();
    report.notices.push_back("Wrote " + jadTarget.string());
    report.notices.insert(report.notices.end(), jad->notices.begin(), jad->notices.end());
  }
  return report;
}
