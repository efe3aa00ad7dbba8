#include "document/document.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "analysis/decoded_class.h"
#include "classfile/string_literals.h"
#include "document/literal_context.h"
#include "font/font_finder.h"
#include "document/resource_part.h"
#include "resource/charset.h"
#include "text/utf8.h"
#include "io/save_journal.h"
#include "io/whole_file.h"
#include "jar/entry_path.h"
#include "jar/jad.h"
#include "jar/jar_writer.h"
#include "sidefile/side_file_format.h"

namespace fs = std::filesystem;

namespace {
bool HasTranslation(const DocumentPart& part) {
  return std::any_of(part.units.begin(), part.units.end(), [](const TextUnit& unit) { return unit.translated(); });
}

bool HasKindGiven(const DocumentPart& part) {
  return std::any_of(part.units.begin(), part.units.end(),
                     [](const TextUnit& unit) { return unit.kindGiven.has_value(); });
}

// The translations by position, as a side file keeps them.
std::vector<std::u16string> TranslationsOf(const DocumentPart& part) {
  std::vector<std::u16string> translations;
  translations.reserve(part.units.size());
  for (const TextUnit& unit : part.units) translations.push_back(unit.translation);
  return translations;
}

// The positions whose translations need review.
std::vector<std::size_t> ToReviewOf(const DocumentPart& part) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < part.units.size(); ++i) {
    if (part.units[i].needsReview) positions.push_back(i);
  }
  return positions;
}

std::vector<std::u16string> SourcesOf(const DocumentPart& part) {
  std::vector<std::u16string> sources;
  sources.reserve(part.units.size());
  for (const TextUnit& unit : part.units) sources.push_back(unit.source);
  return sources;
}

// The kinds given by position; none at all while no unit has one.
KindOverrides KindsGivenOf(const DocumentPart& part) {
  if (!HasKindGiven(part)) return {};
  KindOverrides kinds;
  kinds.reserve(part.units.size());
  for (const TextUnit& unit : part.units) kinds.push_back(unit.kindGiven);
  return kinds;
}

std::vector<Replacement> ReplacementsOf(const DocumentPart& part) {
  std::vector<Replacement> replacements;
  for (std::size_t i = 0; i < part.units.size(); ++i) {
    const TextUnit& unit = part.units[i];
    if (unit.translated()) replacements.push_back({i, unit.stringIndex, unit.translation});
  }
  return replacements;
}

// Names the class in a message about one class of many.
Error AboutClass(const DocumentPart& part, const Error& error) {
  return Error{part.name + ": " + error.message, error.detail, error.code};
}

// A class translated in memory; nothing is written yet. Dropping it puts the class back as it was.
struct BuiltClass {
  DocumentPart* part;
  ClassTranslation translation;
};

// `everyClass` builds the untranslated classes too, for a copy that must be written whole.
Result<std::vector<BuiltClass>> BuildTranslatedClasses(std::vector<DocumentPart>& parts, bool everyClass) {
  std::vector<BuiltClass> built;
  for (DocumentPart& part : parts) {
    if (!everyClass && !HasTranslation(part)) continue;
    Result<ClassTranslation> translated = TranslateClass(*part.cls, ReplacementsOf(part));
    if (!translated) return AboutClass(part, translated.error());
    built.push_back({&part, std::move(*translated)});
  }
  return built;
}

// The class keeps its translations as its texts now: each unit's translation becomes its source.
void CommitTranslatedClass(BuiltClass& built) {
  for (const TranslationPlan::Literal& literal : built.translation.commit()) {
    if (literal.position >= built.part->units.size()) continue;
    TextUnit& unit = built.part->units[literal.position];
    unit.source = std::exchange(unit.translation, std::u16string());
    unit.utf8Index = literal.utf8Index;
  }
}

// Emptying a translation ends its review too; the undo puts the review back after the text.
void ChangeTranslation(TextUnit& unit, UnitPlace place, const std::u16string& translation, std::vector<Edit>& undo) {
  if (translation == unit.translation) return;
  if (translation.empty() && unit.needsReview) {
    undo.push_back(Edit::ReviewState(place, Review::Needed));
    unit.needsReview = false;
  }
  undo.push_back(Edit::Translation(place, std::exchange(unit.translation, translation)));
}

bool HoldsEveryTranslation(const DocumentPart& part, SideFileEncoding encoding) {
  return std::all_of(part.units.begin(), part.units.end(), [encoding](const TextUnit& unit) {
    return PreviewReadBack(unit.translation, encoding).changes.empty();
  });
}
}  // namespace

std::size_t Document::literalCount() const {
  std::size_t count = 0;
  for (const DocumentPart& part : allParts) count += part.units.size();
  return count;
}

const TextUnit* Document::unit(UnitPlace place) const {
  if (place.part >= allParts.size() || place.position >= allParts[place.part].units.size()) return nullptr;
  return &allParts[place.part].units[place.position];
}

std::vector<Edit> Document::apply(std::span<const Edit> edits) {
  std::vector<Edit> undo;
  for (const Edit& edit : edits) {
    // A resource the save could not write back keeps its texts.
    if (!unit(edit.place) || !allParts[edit.place.part].resource.readOnlyReason.empty()) continue;
    TextUnit& changed = allParts[edit.place.part].units[edit.place.position];
    const SavedUnit before{changed.translation, changed.kindGiven, changed.needsReview};
    const std::size_t undone = undo.size();
    if (const auto* translation = std::get_if<std::u16string>(&edit.change)) {
      ChangeTranslation(changed, edit.place, *translation, undo);
    } else if (const auto* kind = std::get_if<std::optional<Kind>>(&edit.change)) {
      if (*kind != changed.kindGiven) undo.push_back(Edit::KindGiven(edit.place, std::exchange(changed.kindGiven, *kind)));
    } else {
      const bool needed = std::get<Review>(edit.change) == Review::Needed;
      if (needed != changed.needsReview && (changed.translated() || !needed)) {
        undo.push_back(Edit::ReviewState(edit.place, changed.needsReview ? Review::Needed : Review::Done));
        changed.needsReview = needed;
      }
    }
    if (undo.size() == undone) continue;
    // Whether the unit now differs from what is on disk, against what it held when first changed.
    const auto [saved, first] = unsaved.try_emplace(edit.place, before);
    if (!first && saved->second == SavedUnit{changed.translation, changed.kindGiven, changed.needsReview}) {
      unsaved.erase(saved);
    }
  }
  std::reverse(undo.begin(), undo.end());
  return undo;
}

std::vector<UnitPlace> Document::modifiedPlaces() const {
  std::vector<UnitPlace> places;
  places.reserve(unsaved.size());
  for (const auto& [place, before] : unsaved) places.push_back(place);
  return places;
}

Result<ClassUses> Document::uses(const DocumentPart& part) const {
  if (!part.isClass()) return ResourceUses(part);
  std::unique_ptr<ClassFile> read;
  if (!part.cls) {
    Result<std::unique_ptr<ClassFile>> loaded = readJarClass(part);
    if (!loaded) return loaded.error();
    read = std::move(*loaded);
  }
  const ClassFile& cls = part.cls ? *part.cls : *read;
  std::vector<ListedLiteral> literals;
  literals.reserve(part.units.size());
  for (const TextUnit& unit : part.units) literals.push_back({unit.stringIndex, unit.source});
  if (part.decoded) return ClassUses{OwnClassName(cls), AnalyseLiterals(*part.decoded, literals, &gameMethods)};
  return ClassUses{OwnClassName(cls), AnalyseLiterals(DecodedClass(cls), literals, &gameMethods)};
}

// A side file that is there keeps its encoding, a new one takes the one chosen for new side files;
// either is written in UTF-8 when it could not hold a translation as typed, so that the side file
// always gives back what went into the game.
SideFileEncoding Document::sideFileEncodingFor(const DocumentPart& part) const {
  const SideFileEncoding kept =
      part.sideFile ? part.sideFileEncoding : newSideFiles.value_or(DefaultSideFileEncoding(targetLanguage));
  return HoldsEveryTranslation(part, kept) ? kept : SideFileEncoding::Utf8;
}

// In a game, a class that has no side file and nothing to put in one is left without: a game of
// thousands of classes gets side files only for those being translated. A lone class always has
// one, as it always had.
bool Document::needsSideFile(const DocumentPart& part) const {
  if (sourceKind == DocumentKind::Class || HasTranslation(part) || HasKindGiven(part)) return true;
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
  void add(std::string path, std::vector<uint8_t> bytes) {
    held.push_back({std::move(path), std::move(bytes), {}, false});
  }
  // A side file of a game gets its folder made when it is saved.
  void addSideFile(DocumentPart& part, SideFileEncoding encoding, const std::string& text, bool inGame) {
    held.push_back({part.sideFilePath, std::vector<uint8_t>(text.begin(), text.end()), {}, inGame});
    sideFiles.push_back({&part, encoding});
  }
  // A file of the game's side folder beside its side files.
  void addGameFile(std::string path, std::vector<uint8_t> bytes) {
    held.push_back({std::move(path), std::move(bytes), {}, true});
  }
  // Said to the user once the save is done.
  void tell(std::string notice) { notices.push_back(std::move(notice)); }

  // A save that an earlier run left unfinished is completed first, as the next one would.
  Status save(Document& document, SaveReport& report) {
    if (Status recovered = document.completeInterruptedSaves(); !recovered) return recovered;
    if (Status distinct = distinctTargets(); !distinct) return distinct;
    std::vector<PendingSave> files;
    for (const Output& output : held) files.push_back({output.path, output.bytes, output.write, output.makeFolder});
    Result<std::vector<SaveMode>> saved = SaveFiles(files, document.journalFolder());
    if (!saved) return saved.error();
    if (!saved->empty() && saved->front() == SaveMode::WrittenInPlace) report.mode = SaveMode::WrittenInPlace;
    report.notices.insert(report.notices.end(), notices.begin(), notices.end());
    // The side files written now are there, in the encoding they were written in.
    for (const auto& [part, encoding] : sideFiles) {
      part->sideFileEncoding = encoding;
      if (!part->sideFile) part->sideFile.emplace();
      part->sideFile->encoding = encoding;
    }
    return {};
  }

private:
  struct Output {
    std::string path;
    std::vector<uint8_t> bytes;
    ContentWriter write;
    bool makeFolder;
  };

  // Two outputs on one file would leave only the one put in place last. Paths are compared as
  // written; a streamed output (the game, its JAD: few, and named by the user) also as resolved
  // through links, which costs a look at the disk that thousands of side files need not pay.
  Status distinctTargets() const {
    std::set<std::string> seen;
    for (const Output& output : held) {
      std::error_code error;
      const fs::path absolute = fs::absolute(output.path, error);
      std::set<std::string> names = {(error ? fs::path(output.path) : absolute).lexically_normal().string()};
      if (output.write) {
        const fs::path resolved = fs::weakly_canonical(output.path, error);
        if (!error) names.insert(resolved.string());
      }
      for (const std::string& name : names) {
        if (!seen.insert(name).second) {
          return Error{"Two files of one save would both be written to " + output.path + "; nothing was written.", {}};
        }
      }
    }
    return {};
  }

  std::vector<Output> held;
  std::vector<std::pair<DocumentPart*, SideFileEncoding>> sideFiles;
  std::vector<std::string> notices;
};

// A class saved in place keeps no translations to write; the kinds given it have nowhere else to go.
Status Document::buildSideFiles(Outputs& outputs, SideFileContents which) {
  const bool kindsOnly = which == SideFileContents::KindsOnly;
  for (DocumentPart& part : allParts) {
    const bool kindsKept = HasKindGiven(part) || (part.sideFile && !part.sideFile->kinds.empty());
    if (part.readOnly() || !(kindsOnly ? kindsKept : needsSideFile(part))) continue;
    // Kinds alone never make a side file need another encoding.
    const SideFileEncoding encoding =
        kindsOnly && part.sideFile ? part.sideFileEncoding : sideFileEncodingFor(part);
    const std::vector<std::u16string> translations = TranslationsOf(part);
    const std::vector<std::u16string> sources = kindsOnly ? std::vector<std::u16string>() : SourcesOf(part);
    const KindOverrides kinds = KindsGivenOf(part);
    const std::vector<std::size_t> toReview = ToReviewOf(part);
    const StoredUnits units{translations, sources, kinds, toReview};
    Result<SideFileText> text = kindsOnly ? SideFileKindsContent(part.sideFilePath, units, encoding)
                                          : SideFileContent(part.sideFilePath, units, encoding);
    if (!text) return text.error();
    if (text->unchanged) continue;
    if (part.sideFile && encoding != part.sideFileEncoding) {
      outputs.tell(part.sideFilePath + " is now UTF-8: Windows-1251 cannot hold a translation as typed");
    }
    outputs.addSideFile(part, encoding, text->content, sourceKind == DocumentKind::Jar);
  }
  if (sourceKind == DocumentKind::Jar && !kindsOnly) {
    const std::string choice = LanguageChoiceFile(choiceFolder);
    std::error_code unknown;
    if (!choiceFolder.empty() &&
        (languageWay != savedLanguageWay || (languageWay.way != LanguageWay::InPlace && !fs::exists(choice, unknown)))) {
      outputs.addGameFile(choice, LanguageChoiceContent(languageWay));
    }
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
  SaveReport ignored;
  if (Status saved = outputs.save(*this, ignored); !saved) return saved;
  markSaved();
  return {};
}

Result<SaveReport> Document::save() {
  return sourceKind == DocumentKind::Jar ? saveJar(defaultTarget()) : saveClassesInPlace(source);
}

Result<SaveReport> Document::saveAs(const std::string& target) {
  switch (sourceKind) {
    case DocumentKind::Jar: return saveJarAs(target);
    case DocumentKind::Class: return saveClassesInPlace(target);
    case DocumentKind::Folder: break;
  }
  return Error{"A folder of classes is saved in place; it has no other name.", {}};
}

std::string Document::defaultTarget() const {
  if (gameTarget) return *gameTarget;
  return TranslatedGamePath(source, targetLanguage);
}

// The classes and the side files that keep their kinds are put in place together, so that a
// translation that does not fit, or a file that cannot be written, changes none of them.
Result<SaveReport> Document::saveClassesInPlace(const std::string& target) {
  if (sourceKind == DocumentKind::Class) {
    // The side file follows the class to its new name, and must not be that name.
    const DocumentPart& part = allParts.front();
    const std::string side =
        part.sideFilePath == ClassSideFilePath(part.classPath, targetLanguage) ? ClassSideFilePath(target, targetLanguage)
                                                                               : part.sideFilePath;
    if (fs::path(side).lexically_normal() == fs::path(target).lexically_normal()) {
      return Error{"The class cannot be saved as " + target + ": that is where its side file goes.", {}};
    }
  }
  Result<std::vector<BuiltClass>> built = BuildTranslatedClasses(allParts, target != source);
  if (!built) return built.error();
  const std::vector<std::string> sideFilePaths = SideFilePaths();
  if (sourceKind == DocumentKind::Class && target != source &&
      allParts.front().sideFilePath == ClassSideFilePath(source, targetLanguage)) {
    // Translations follow the class to its new name, as they always have.
    allParts.front().sideFilePath = ClassSideFilePath(target, targetLanguage);
  }
  Outputs outputs;
  for (BuiltClass& each : *built) {
    outputs.add(sourceKind == DocumentKind::Class ? target : each.part->classPath, each.translation.bytes());
  }
  SaveReport report{target, SaveMode::Replaced, {}};
  Status saved = buildSideFiles(outputs, SideFileContents::KindsOnly);
  if (saved) saved = outputs.save(*this, report);
  if (!saved) {
    RestoreSideFilePaths(sideFilePaths);
    return saved.error();
  }
  for (BuiltClass& each : *built) CommitTranslatedClass(each);
  if (sourceKind == DocumentKind::Class) allParts.front().classPath = allParts.front().name = source = target;
  markSaved();
  return report;
}

// The game is never written over: its translated copy, its JAD and the side files that let the
// source reopen with its translations are made beside their targets, then put in place together.
Result<SaveReport> Document::saveJar(const std::string& target) {
  Outputs outputs;
  SaveReport report{target, SaveMode::Replaced, {}};
  if (Status game = buildTranslatedGame(target, outputs, report); !game) return game.error();
  if (Status sides = buildSideFiles(outputs, SideFileContents::Translations); !sides) return sides.error();
  if (Status saved = outputs.save(*this, report); !saved) return saved.error();
  markSaved();
  return report;
}

// The translated game goes where the user chose, and its side files into a folder beside it named
// after the source, so that a game in a folder that takes no files can be saved elsewhere whole.
// The next saves go to the same places.
Result<SaveReport> Document::saveJarAs(const std::string& target) {
  // Nothing is made, not even the side files' folder, for a target that cannot be written.
  if (Status writable = CheckSaveTarget(target); !writable) return writable.error();
  const std::vector<std::string> sideFilePaths = SideFilePaths();
  const fs::path newSideFolder =
      SideFolderPath((fs::path(target).parent_path() / fs::path(source).filename()).string(), targetLanguage);
  for (DocumentPart& part : allParts) {
    if (!part.readOnly()) part.sideFilePath = (newSideFolder / SideFileName(part)).string();
  }
  const std::string oldChoiceFolder = std::exchange(choiceFolder, newSideFolder.string());
  Result<SaveReport> saved = saveJar(target);
  if (!saved) {
    RestoreSideFilePaths(sideFilePaths);
    choiceFolder = oldChoiceFolder;
    return saved;
  }
  gameTarget = target;
  return saved;
}

std::vector<std::string> Document::SideFilePaths() const {
  std::vector<std::string> paths;
  paths.reserve(allParts.size());
  for (const DocumentPart& part : allParts) paths.push_back(part.sideFilePath);
  return paths;
}

void Document::RestoreSideFilePaths(const std::vector<std::string>& paths) {
  for (std::size_t i = 0; i < allParts.size() && i < paths.size(); ++i) allParts[i].sideFilePath = paths[i];
}

Result<SaveReport> Document::writeTranslatedGame(const std::string& target) {
  Outputs outputs;
  SaveReport report{target, SaveMode::Replaced, {}};
  if (Status game = buildTranslatedGame(target, outputs, report); !game) return game.error();
  if (Status saved = outputs.save(*this, report); !saved) return saved.error();
  return report;
}

Result<SaveReport> Document::writeTranslatedClass(const std::string& target) {
  if (sourceKind != DocumentKind::Class) return Error{"Only a lone class is written on its own.", source};
  DocumentPart& part = allParts.front();
  Result<ClassTranslation> translated = TranslateClass(*part.cls, ReplacementsOf(part));
  if (!translated) return translated.error();
  Result<SaveMode> saved = SaveFile(target, translated->bytes());
  if (!saved) return saved.error();
  return SaveReport{target, *saved, {}};
}

Result<std::vector<uint8_t>> Document::readJarEntry(const std::string& name) const {
  const std::optional<std::size_t> entry = jar->find(name);
  if (!entry) return Error{name + ": the jar no longer has it.", {}};
  Result<std::vector<uint8_t>> bytes = jar->read(*entry);
  if (!bytes) return Error{name + ": " + bytes.error().message, bytes.error().detail, bytes.error().code};
  return bytes;
}

Result<std::unique_ptr<ClassFile>> Document::readJarClass(const DocumentPart& part) const {
  Result<std::vector<uint8_t>> bytes = readJarEntry(part.name);
  if (!bytes) return bytes.error();
  return ReadClassFile(std::move(*bytes));
}

Result<std::string> Document::writtenCharset(const DocumentPart& part) const {
  const TextUnit* literal = part.resource.charsetLiteral ? unit(*part.resource.charsetLiteral) : nullptr;
  if (!literal || !literal->translated()) return part.resource.charset;
  const std::string named = Utf16ToUtf8(literal->translation);
  if (std::optional<std::string> charset = CharsetFromJavaName(named)) return *charset;
  return Error{part.name + ": the game reads it in the charset \"" + named + "\", which Java does not know.", {}};
}

std::vector<CharsetMisfit> Document::charsetMisfits() const {
  std::vector<CharsetMisfit> misfits;
  for (std::size_t p = 0; p < allParts.size(); ++p) {
    const DocumentPart& part = allParts[p];
    if (part.kind != PartKind::Resource || !HasTranslation(part)) continue;
    const Result<std::string> charset = writtenCharset(part);
    if (!charset) continue;  // told when the game is written
    std::u16string missing;
    for (const TextUnit& each : part.units) {
      for (const char16_t c : CharactersUnfit(part, each.translation, *charset)) {
        if (missing.find(c) == std::u16string::npos) missing += c;
      }
    }
    if (!missing.empty()) misfits.push_back({p, UnfitHolder(part, *charset), std::move(missing), part.resource.charsetLiteral});
  }
  return misfits;
}

std::vector<Edit> Document::charsetFixes() const {
  std::vector<Edit> edits;
  for (const CharsetMisfit& misfit : charsetMisfits()) {
    if (!misfit.literal) continue;
    const bool known = std::any_of(edits.begin(), edits.end(), [&](const Edit& edit) { return edit.place == *misfit.literal; });
    if (!known) edits.push_back(Edit::Translation(*misfit.literal, u"UTF-8"));
  }
  return edits;
}

std::string CharsetMisfit::describe(const Document& document) const {
  const DocumentPart& shown = document.parts()[part];
  std::string text = shown.name + ": " + charset + " has no " + Utf16ToUtf8(missing) + ". ";
  const TextUnit* named = literal ? document.unit(*literal) : nullptr;
  if (!named) {
    return text + "The game names no charset in a literal, so it cannot be written in another; nothing was written.";
  }
  return text + "The game reads it through the literal \"" + Utf16ToUtf8(named->source) + "\" of " +
         document.parts()[literal->part].name + "; translated to \"UTF-8\", it makes the game read, and the save write, the entry in UTF-8.";
}

Status Document::buildReplacedEntries(TranslatedEntries& entries, std::optional<std::vector<uint8_t>>& jad) const {
  Result<std::map<const LanguageFiles*, const DocumentPart*>> elsewhere = filesWrittenElsewhere();
  if (!elsewhere) return elsewhere.error();
  ReplacedEntries& replaced = entries.replaced;
  for (const DocumentPart& part : allParts) {
    if (!HasTranslation(part)) continue;
    if (part.kind == PartKind::Descriptor) {
      if (jar->find(part.name)) {
        Result<std::vector<uint8_t>> manifest = readJarEntry(part.name);
        if (manifest) manifest = WriteDescriptor(part, *manifest, true);
        if (!manifest) return manifest.error();
        replaced.emplace(part.name, std::move(*manifest));
      }
      if (jad) {
        Result<std::vector<uint8_t>> written = WriteDescriptor(part, *jad, false);
        if (!written) return written.error();
        jad = std::move(*written);
      }
      continue;
    }
    const bool goesElsewhere = std::any_of(elsewhere->begin(), elsewhere->end(),
                                           [&](const auto& each) { return each.second == &part; });
    if (goesElsewhere) continue;
    Result<std::vector<uint8_t>> bytes = readJarEntry(part.name);
    if (!bytes) return bytes.error();
    if (part.isClass()) {
      Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(std::move(*bytes));
      Result<ClassTranslation> translated = cls ? TranslateClass(**cls, ReplacementsOf(part)) : Result<ClassTranslation>(cls.error());
      if (!translated) return AboutClass(part, translated.error());
      replaced.emplace(part.name, translated->bytes());
      continue;
    }
    Result<std::vector<uint8_t>> written = writtenResource(part, *bytes, *elsewhere);
    if (!written) return written.error();
    replaced.emplace(part.name, std::move(*written));
  }
  for (const auto& [files, part] : *elsewhere) {
    if (Status written = writeLanguageFile(*files, *part, entries); !written) return written;
  }
  return addEditedEntries(replaced);
}

std::vector<std::string> Document::editedEntries() const {
  std::vector<std::string> edited;
  if (sideFolder.empty() || !jar) return edited;
  std::set<std::string> sideFiles;
  for (const DocumentPart& part : allParts) sideFiles.insert(part.sideFilePath);
  for (const JarEntry& entry : jar->entries()) {
    if (entry.isClass || !IsSafeEntryPath(entry.name)) continue;
    const std::string path = (fs::path(sideFolder) / entry.name).string();
    if (path == LanguageChoiceFile(sideFolder)) continue;
    std::error_code error;
    if (!sideFiles.contains(path) && fs::is_regular_file(path, error)) edited.push_back(entry.name);
  }
  return edited;
}

Status Document::addEditedEntries(ReplacedEntries& replaced) const {
  // An entry edited whole (a font file grown) outweighs a translation of its strings.
  for (const std::string& name : editedEntries()) {
    Result<std::vector<uint8_t>> bytes = ReadWholeFile((fs::path(sideFolder) / name).string(), kMaxEntrySize);
    if (!bytes) return bytes.error();
    replaced[name] = std::move(*bytes);
  }
  return {};
}

Result<std::map<const LanguageFiles*, const DocumentPart*>> Document::filesWrittenElsewhere() const {
  std::map<const LanguageFiles*, const DocumentPart*> elsewhere;
  if (languageWay.way == LanguageWay::InPlace) return elsewhere;
  for (const LanguageFiles& files : languageSets) {
    for (const LanguageFile& file : files.files) {
      const auto part = std::find_if(allParts.begin(), allParts.end(),
                                     [&](const DocumentPart& each) { return each.name == file.entry; });
      if (part == allParts.end() || !HasTranslation(*part)) continue;
      const auto [first, added] = elsewhere.emplace(&files, &*part);
      if (!added) {
        return Error{"Both " + first->second->name + " and " + part->name + " are translated, and only one of them can go " +
                         (languageWay.way == LanguageWay::Added ? "into the new language" : "over " + languageWay.over) +
                         ": keep the translations of one.",
                     {}};
      }
    }
  }
  return elsewhere;
}

Result<std::vector<uint8_t>> Document::writtenResource(const DocumentPart& part, std::span<const uint8_t> bytes,
                                                       const std::map<const LanguageFiles*, const DocumentPart*>& elsewhere) const {
  Result<std::string> charset = writtenCharset(part);
  if (!charset) return charset.error();
  std::optional<std::u16string> keptName;
  for (const auto& [files, translated] : elsewhere) {
    if (files->table != part.name || languageWay.way != LanguageWay::Added) continue;
    for (const LanguageFile& file : files->files) {
      if (file.entry == translated->name && !file.name.empty()) keptName = file.name;
    }
  }
  if (!keptName) return WriteResourceEntry(part, bytes, *charset);
  // The translated language keeps its name; the new record takes the translation of it.
  DocumentPart table;
  table.name = part.name;
  table.kind = part.kind;
  table.resource = part.resource;
  table.units = part.units;
  for (TextUnit& unit : table.units) {
    if (unit.source == *keptName) unit.translation.clear();
  }
  return WriteResourceEntry(table, bytes, *charset);
}

std::u16string Document::addedLanguageName(const LanguageFiles& files, const LanguageFile& translated) const {
  for (const DocumentPart& part : allParts) {
    if (part.name != files.table) continue;
    for (const TextUnit& unit : part.units) {
      if (unit.source == translated.name && unit.translated()) return unit.translation;
    }
  }
  return NativeLanguageName(targetLanguage, translated.name);
}

Status Document::writeLanguageFile(const LanguageFiles& files, const DocumentPart& part, TranslatedEntries& entries) const {
  Result<std::vector<uint8_t>> bytes = readJarEntry(part.name);
  Result<std::string> charset = writtenCharset(part);
  if (bytes && charset) bytes = WriteResourceEntry(part, *bytes, *charset);
  if (!charset) return charset.error();
  if (!bytes) return bytes.error();
  const LanguageFile& translated =
      *std::find_if(files.files.begin(), files.files.end(), [&](const LanguageFile& file) { return file.entry == part.name; });
  std::vector<uint8_t> table;
  if (const auto written = entries.replaced.find(files.table); written != entries.replaced.end()) {
    table = written->second;
  } else if (!files.table.empty()) {
    Result<std::vector<uint8_t>> original = readJarEntry(files.table);
    if (!original) return original.error();
    table = std::move(*original);
  }
  Result<LanguageWrite> write = WriteLanguageFile(*jar, files, languageWay, translated, std::move(*bytes), table,
                                                  targetLanguage, addedLanguageName(files, translated));
  if (!write) return write.error();
  for (auto& [name, written] : write->replaced) entries.replaced.insert_or_assign(name, std::move(written));
  for (auto& [name, written] : write->added) entries.added.insert_or_assign(name, std::move(written));
  entries.notices.push_back("The translation of " + part.name + " went " +
                            (languageWay.way == LanguageWay::Added ? "into the new file " : "over ") + write->target +
                            (languageWay.way == LanguageWay::Added && !files.table.empty() ? ", named in " + files.table : "") +
                            "; " + part.name + " is as it was.");
  return {};
}

Status Document::setLanguageChoice(const LanguageChoice& choice) {
  if (choice.way != LanguageWay::InPlace && languageSets.empty()) {
    return Error{"The game keeps its texts in one language only: there is no other language to add or write over.", {}};
  }
  if (choice.way == LanguageWay::Over) {
    const bool known = std::any_of(languageSets.begin(), languageSets.end(), [&](const LanguageFiles& files) {
      return files.files.size() > 1 && std::any_of(files.files.begin(), files.files.end(),
                                                   [&](const LanguageFile& file) { return file.code == choice.over; });
    });
    if (!known) return Error{"The game has no file of the language \"" + choice.over + "\".", {}};
  }
  languageWay = choice;
  return {};
}

std::optional<std::string> Document::translationTarget(const DocumentPart& part) const {
  if (languageWay.way == LanguageWay::InPlace || !jar) return std::nullopt;
  for (const LanguageFiles& files : languageSets) {
    for (const LanguageFile& file : files.files) {
      if (file.entry != part.name) continue;
      if (languageWay.way == LanguageWay::Added) {
        const std::string added = AddedEntryName(*jar, file, targetLanguage);
        return added.empty() ? std::nullopt : std::optional(added);
      }
      for (const LanguageFile& over : files.files) {
        if (over.code == languageWay.over && over.entry != part.name) return over.entry;
      }
    }
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::u16string>> Document::otherLanguages(UnitPlace place) const {
  std::vector<std::pair<std::string, std::u16string>> others;
  if (place.part >= allParts.size()) return others;
  const std::string& name = allParts[place.part].name;
  for (const LanguageFiles& files : languageSets) {
    if (!files.parallel) continue;
    const bool here = std::any_of(files.files.begin(), files.files.end(), [&](const LanguageFile& file) { return file.entry == name; });
    if (!here) continue;
    for (const LanguageFile& file : files.files) {
      if (file.entry == name) continue;
      for (const DocumentPart& part : allParts) {
        if (part.name == file.entry && place.position < part.units.size()) {
          others.emplace_back(file.code.empty() ? file.entry : file.code, part.units[place.position].source);
        }
      }
    }
  }
  return others;
}

void Document::findFileFonts() {
  fileFontCharacters.clear();
  if (!jar) return;
  for (const BitmapFont& font : FindFileFonts(GameEntries(*jar, sideFolder))) fileFontCharacters += font.drawable();
}

std::u16string Document::gameFont() const {
  std::u16string font = fontCharacters + fileFontCharacters;
  for (const UnitPlace place : fontMaps) {
    if (const TextUnit* map = unit(place)) font += map->translation;
  }
  std::sort(font.begin(), font.end());
  font.erase(std::unique(font.begin(), font.end()), font.end());
  return font;
}

bool Document::isFontMap(UnitPlace place) const {
  return std::find(fontMaps.begin(), fontMaps.end(), place) != fontMaps.end();
}

// The translated game first in `outputs`, its JAD after it, which needs the game's size. Each
// translated class is read again from the jar and dropped once translated; the game itself is
// written when `outputs` are saved, and only then are its notices added to `report`.
Status Document::buildTranslatedGame(const std::string& target, Outputs& outputs, SaveReport& report) const {
  if (sourceKind != DocumentKind::Jar) return Error{"Only a game in a jar has a translated copy.", source};
  if (HasExtension(target, ".jad")) {
    return Error{"The translated game " + target + " would be named like its JAD; give it a name ending in .jar.", {}};
  }
  std::error_code error;
  if (fs::equivalent(target, source, error)) {
    return Error{"The translated game cannot replace its source " + source + ".", {}};
  }
  if (const std::vector<CharsetMisfit> misfits = charsetMisfits(); !misfits.empty()) {
    return Error{misfits.front().describe(*this), {}};
  }
  auto entries = std::make_shared<TranslatedEntries>();
  std::optional<std::vector<uint8_t>> jadSource;
  const fs::path jadTarget = fs::path(target).replace_extension(".jad");
  if (const std::optional<fs::path> jadPath = FindJad(source)) {
    Result<std::vector<uint8_t>> jadBytes = ReadWholeFile(jadPath->string(), kMaxJadSize);
    if (!jadBytes) return jadBytes.error();
    if (fs::equivalent(jadTarget, *jadPath, error)) {
      return Error{"The translated game's JAD cannot replace its source " + jadPath->string() + ".", {}};
    }
    jadSource = std::move(*jadBytes);
  }
  if (Status built = buildReplacedEntries(*entries, jadSource); !built) return built;
  for (std::string& notice : entries->notices) outputs.tell(std::move(notice));

  auto jarSize = std::make_shared<uint64_t>(0);
  outputs.add(target, [this, entries, jarSize, &report](SaveOutput& out) -> Status {
    Result<WrittenJar> written = WriteJar(*jar, entries->replaced, out, entries->added);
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
