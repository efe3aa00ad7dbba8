#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "analysis/decoded_class.h"
#include "base/joined_work.h"
#include "document/document.h"
#include "document/resource_finder.h"
#include "document/resource_part.h"
#include "document/resource_scan.h"
#include "document/text_measuring.h"
#include "io/whole_file.h"
#include "jar/entry_path.h"
#include "jar/jad.h"
#include "resource/descriptor.h"

namespace fs = std::filesystem;

// Fills a document from what is on disk. Kept apart from Document so that each way of opening
// is a few short steps.
class DocumentOpener {
public:
  DocumentOpener(Document& document, const OpenOptions& options) : document(document), options(options) {}

  Status openClass(const std::string& path) {
    Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(path);
    if (!loaded) return loaded.error();
    learnMethods(**loaded);
    settleMethods();
    const std::string side = options.sideFiles.empty() ? ClassSideFilePath(path, document.language()) : options.sideFiles;
    return deliverClass(prepared(path, path, side, std::move(*loaded), document.openProblems), Empty::Kept);
  }

  Status openFolder(const std::string& path) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file() && it->path().extension() == ".class") found.push_back(it->path());
    }
    if (error) return Error{"Unable to read the folder " + path, path + ": " + error.message(), error.value()};
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    // Classes handed on one by one are classified, or their uses found, as they come: the game's
    // methods are learnt first.
    if (options.visit) {
      for (const fs::path& file : found) {
        if (Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(file.string())) learnMethods(**loaded);
      }
      settleMethods();
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!progressed(i, found.size())) return Cancelled();
      const std::string name = found[i].lexically_relative(path).generic_string();
      Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(found[i].string());
      if (!loaded) {
        document.openProblems.push_back({name, loaded.error()});
        continue;
      }
      PreparedClass prepared = this->prepared(name, found[i].string(), ClassSideFilePath(found[i].string(), document.language()),
                                              std::move(*loaded), document.openProblems);
      if (Status delivered = deliverClass(std::move(prepared)); !delivered) return delivered;
    }
    settleMethods();
    return {};
  }

  Status openJar(const std::string& path) {
    Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxJarFileSize);
    if (!bytes) return bytes.error();
    Result<Jar> opened = Jar::Open(std::move(*bytes));
    if (!opened) return Error{"Unable to open the jar " + path, opened.error().describe(), opened.error().code};
    const Jar& jar = document.jar.emplace(std::move(*opened));
    const std::string sideFolder = options.sideFiles.empty() ? SideFolderPath(path, document.language()) : options.sideFiles;
    document.sideFolder = sideFolder;
    std::error_code unknown;  // taken as there: each class then looks for its side file
    sideFilesMayExist = fs::is_directory(sideFolder, unknown) || unknown;
    if (options.resources) finder.emplace(jar);
    if (options.visit) {
      learnJarMethods(jar);
      if (Status done = visitJarClasses(jar, sideFolder); !done) return done;
    } else {
      std::vector<JarClass> classes(jar.entries().size());
      if (Status done = openJarClasses(jar, sideFolder, classes); !done) return done;
      for (std::size_t index = 0; index < classes.size(); ++index) {
        JarClass& each = classes[index];
        std::move(each.problems.begin(), each.problems.end(), std::back_inserter(document.openProblems));
        if (finder) finder->add(jar.entries()[index].name, std::move(each.part.reads));
        if (Status delivered = deliverClass(std::move(each.part)); !delivered) return delivered;
      }
      settleMethods();
    }
    if (options.analyse && !options.visit) document.findFileFonts();
    return finder ? openResources(jar, path, sideFolder) : Status{};
  }

private:
  static constexpr std::size_t ProgressStep = 32;

  static Error Cancelled() { return Error{"Opening was cancelled.", {}, ECANCELED}; }

  // Told every ProgressStep files: a call each would cost a game of thousands more than its reading.
  bool progressed(std::size_t done, std::size_t total) const {
    return !options.progress || done % ProgressStep != 0 || options.progress(done, total);
  }

  // A class read, with what it tells of the game's methods and the kinds that wait for them.
  struct PreparedClass {
    std::optional<DocumentPart> part;  // none for a class that did not load
    ClassMethods methods;
    std::vector<std::pair<std::size_t, LiteralAnalysis>> pending;  // by unit
    std::u16string fontCharacters;                                 // of its font maps
    std::vector<std::size_t> fontMapUnits;                         // the units that are font maps
    bool measuresText = false;  // MeasuresText of the class, with literals or without
    ClassResourceReads reads;   // where its code opens resources, when a jar's are looked for
  };

  // What one entry of a jar gave: a class with literals, and what to tell about it.
  struct JarClass {
    PreparedClass part;
    std::vector<OpenProblem> problems;
  };

  void learnMethods(const ClassFile& cls) { document.gameMethods.add(SummariseMethods(DecodedClass(cls))); }

  // Every class of the jar read for its methods alone, before they are handed on one by one.
  void learnJarMethods(const Jar& jar) {
    for (std::size_t index = 0; index < jar.entries().size(); ++index) {
      if (!jar.entries()[index].isClass) continue;
      Result<std::vector<uint8_t>> bytes = jar.read(index);
      if (!bytes) continue;
      if (Result<std::unique_ptr<ClassFile>> loaded = ReadClassFile(std::move(*bytes))) learnMethods(**loaded);
    }
    settleMethods();
  }

  // Once every class is read: the kinds that waited for the game's methods.
  void settleMethods() {
    if (methodsSettled) return;
    document.gameMethods.settle();
    methodsSettled = true;
    for (auto& [part, units] : pendingKinds) {
      for (const auto& [unit, literal] : units) {
        document.allParts[part].units[unit].kindFound = SettledKind(literal, document.gameMethods);
      }
    }
    pendingKinds.clear();
  }

  void keepFont(const std::u16string& characters) {
    if (characters.empty()) return;
    std::u16string& font = document.fontCharacters;
    font += characters;
    std::sort(font.begin(), font.end());
    font.erase(std::unique(font.begin(), font.end()), font.end());
  }

  // Whether a class without literals is kept: in a folder or a jar it has nothing to show or
  // translate; a lone class is the document.
  enum class Empty : bool { Dropped, Kept };

  // Keeps what the class told of the game's methods, and its part. Kinds wait only while the
  // methods are not settled, which a streamed open settles before its first class.
  Status deliverClass(PreparedClass prepared, Empty empty = Empty::Dropped) {
    if (!methodsSettled) document.gameMethods.add(std::move(prepared.methods));
    document.textMeasured = document.textMeasured || prepared.measuresText;
    keepFont(prepared.fontCharacters);
    if (!prepared.part || (prepared.part->units.empty() && empty == Empty::Dropped)) return {};
    if (!options.visit) {
      for (const std::size_t unit : prepared.fontMapUnits) document.fontMaps.push_back({document.allParts.size(), unit});
    }
    classSideFiles.insert(prepared.part->sideFilePath);
    if (!prepared.pending.empty()) pendingKinds.emplace_back(document.allParts.size(), std::move(prepared.pending));
    return deliver(std::move(*prepared.part));
  }

  // Each class is opened by this thread or, where the machine has a second core, by a helper,
  // whichever takes its entry first; `opened` keeps them in the jar's order all the same. Progress
  // is told, and a cancel heard, on this thread only.
  Status openJarClasses(const Jar& jar, const std::string& sideFolder, std::vector<JarClass>& opened) const {
    const std::size_t total = opened.size();
    std::atomic<std::size_t> next{0};
    const auto openNext = [&] {
      const std::size_t index = next++;
      if (index >= total) return false;
      if (jar.entries()[index].isClass) opened[index] = openJarEntry(jar, index, sideFolder);
      return true;
    };
    std::atomic<bool> stopped{false};
    Status cancelled;
    std::vector<NamedWork> works{{"Opening the classes", [&] {
                                    for (std::size_t told = 0, reached = 0; reached < total; reached = next.load()) {
                                      if ((reached == 0 || reached >= told + ProgressStep) && options.progress) {
                                        told = reached;
                                        if (!options.progress(reached, total)) {
                                          stopped = true;
                                          cancelled = Cancelled();
                                          return;
                                        }
                                      }
                                      if (!openNext()) break;
                                    }
                                  }}};
    if (std::thread::hardware_concurrency() > 1) {
      works.push_back({"Opening the classes", [&] {
                         while (!stopped && openNext()) {
                         }
                       }});
    }
    if (Status ran = RunJoined(works); !ran) return ran;
    return cancelled;
  }

  // One class at a time, in the jar's order, each dropped before the next is read.
  Status visitJarClasses(const Jar& jar, const std::string& sideFolder) {
    for (std::size_t index = 0; index < jar.entries().size(); ++index) {
      if (!jar.entries()[index].isClass) continue;
      JarClass opened = openJarEntry(jar, index, sideFolder);
      std::move(opened.problems.begin(), opened.problems.end(), std::back_inserter(document.openProblems));
      if (finder) finder->add(jar.entries()[index].name, std::move(opened.part.reads));
      if (Status delivered = deliverClass(std::move(opened.part)); !delivered) return delivered;
    }
    return {};
  }

  // Touches nothing but what it returns, so that two threads may open classes at once. Whatever
  // goes wrong in one class (memory running out among them) is that class's problem: an exception
  // let out of the helper thread would end the program.
  JarClass openJarEntry(const Jar& jar, std::size_t index, const std::string& sideFolder) const {
    try {
      return openJarEntryOrThrow(jar, index, sideFolder);
    } catch (const std::exception& error) {
      JarClass failed;
      failed.problems.push_back({jar.entries()[index].name, Error{"The class could not be opened.", error.what()}});
      return failed;
    }
  }

  JarClass openJarEntryOrThrow(const Jar& jar, std::size_t index, const std::string& sideFolder) const {
    JarClass opened;
    const std::string& name = jar.entries()[index].name;
    Result<std::vector<uint8_t>> bytes = jar.read(index);
    Result<std::unique_ptr<ClassFile>> loaded =
        bytes ? ReadClassFile(std::move(*bytes)) : Result<std::unique_ptr<ClassFile>>(bytes.error());
    if (!loaded) {
      opened.problems.push_back({name, loaded.error()});
      return opened;
    }
    // A name that could lead outside the side-file folder is never made a path.
    const bool safe = IsSafeEntryPath(name);
    opened.part = prepared(name, {}, safe ? (fs::path(sideFolder) / SideFilePath(name)).string() : "",
                           std::move(*loaded), opened.problems);
    DocumentPart& part = *opened.part.part;
    if (part.units.empty()) return opened;
    if (!options.visit) part.cls.reset();
    if (!safe) {
      opened.problems.push_back(
          {name, Error{"The class's name cannot be a file name; its translations cannot be kept.", {}}});
    }
    return opened;
  }

  // The literals that may name resources, followed to where the code opens and decodes them.
  ClassResourceReads resourceReads(const DecodedClass& view, const DocumentPart& part) const {
    std::vector<ListedLiteral> names;
    for (const TextUnit& unit : part.units) {
      if (finder->mayName(unit.source)) names.push_back({unit.stringIndex, unit.source});
    }
    ClassResourceReads reads = FindResourceReads(view, names);
    // Maps matter only where some entry may hold the texts they decode.
    if (finder->hasCandidates()) reads.maps = FindCharacterMaps(view);
    return reads;
  }

  // After the classes, the resources that hold text, then the game's name.
  Status openResources(const Jar& jar, const std::string& path, const std::string& sideFolder) {
    ResourceScan scan = ScanResources(jar, *finder, options.scanShapes);
    std::move(scan.problems.begin(), scan.problems.end(), std::back_inserter(document.openProblems));
    for (DocumentPart& part : scan.parts) {
      part.resource.charsetLiteral = charsetLiteral(part.resource);
      if (Status delivered = deliverResource(std::move(part), sideFolder); !delivered) return delivered;
    }
    Result<std::optional<DocumentPart>> descriptor = descriptorPart(jar, path, document.openProblems);
    if (!descriptor) {
      document.openProblems.push_back({std::string(kDescriptorPartName), descriptor.error()});
    } else if (*descriptor) {
      if (Status delivered = deliverResource(std::move(**descriptor), sideFolder); !delivered) return delivered;
    }
    findLanguageFiles(jar, sideFolder);
    return {};
  }

  // Needs every part at hand: a streamed listing does without.
  void findLanguageFiles(const Jar& jar, const std::string& sideFolder) {
    document.choiceFolder = sideFolder;
    if (options.visit) return;
    document.languageSets = FindLanguageFiles(jar, document.allParts);
    if (!options.readSideFiles) return;
    Result<LanguageChoice> choice = ReadLanguageChoice(sideFolder);
    if (!choice) {
      document.openProblems.push_back({LanguageChoiceFile(sideFolder), choice.error()});
      return;
    }
    document.languageWay = document.savedLanguageWay = *choice;
  }

  static Result<std::optional<DocumentPart>> descriptorPart(const Jar& jar, const std::string& path,
                                                            std::vector<OpenProblem>& problems) {
    std::optional<std::vector<uint8_t>> manifest, jad;
    if (const std::optional<std::size_t> entry = jar.find(kDescriptorPartName)) {
      Result<std::vector<uint8_t>> bytes = jar.read(*entry);
      if (!bytes) return bytes.error();
      manifest = std::move(*bytes);
    }
    if (const std::optional<fs::path> jadPath = FindJad(path)) {
      Result<std::vector<uint8_t>> bytes = ReadWholeFile(jadPath->string(), kMaxJadSize);
      if (!bytes) return bytes.error();
      jad = std::move(*bytes);
    }
    const auto view = [](const std::optional<std::vector<uint8_t>>& bytes) {
      return bytes ? std::optional<std::span<const uint8_t>>(*bytes) : std::nullopt;
    };
    TellRepeatedDescriptorTexts(manifest, DescriptorFormat::Manifest, std::string(kDescriptorPartName), problems);
    TellRepeatedDescriptorTexts(jad, DescriptorFormat::Jad, "the JAD", problems);
    return ReadDescriptorPart(view(manifest), view(jad));
  }

  // A phone may show either line of a text given twice: only the first is translated.
  static void TellRepeatedDescriptorTexts(const std::optional<std::vector<uint8_t>>& bytes, DescriptorFormat format,
                                          const std::string& name, std::vector<OpenProblem>& problems) {
    if (!bytes) return;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (const std::string& attribute : RepeatedTextAttributes(text, format)) {
      problems.push_back({name, Error{attribute + " is given more than once: only its first line is translated, the "
                                                  "others stay as they are.",
                                      {}}});
    }
  }

  // The class literal that names the resource's charset, among the classes kept.
  std::optional<UnitPlace> charsetLiteral(const ResourceForm& resource) const {
    if (resource.decoding.charsetStringIndex == 0) return std::nullopt;
    for (std::size_t p = 0; p < document.allParts.size(); ++p) {
      const DocumentPart& part = document.allParts[p];
      if (part.name != resource.readerClass) continue;
      for (std::size_t u = 0; u < part.units.size(); ++u) {
        if (part.units[u].stringIndex == resource.decoding.charsetStringIndex) return UnitPlace{p, u};
      }
    }
    return std::nullopt;
  }

  Status deliverResource(DocumentPart part, const std::string& sideFolder) {
    const std::string sideFile = (fs::path(sideFolder) / SideFileName(part)).string();
    // A resource "a" beside a class "a.class" would share its side file.
    if (classSideFiles.count(sideFile) && part.resource.readOnlyReason.empty()) {
      part.resource.readOnlyReason = "its side file would be a class's";
    }
    if (!IsSafeEntryPath(part.name) && part.resource.readOnlyReason.empty()) {
      part.resource.readOnlyReason = "its name leads outside the side folder";
    }
    if (part.resource.readOnlyReason.empty()) part.sideFilePath = sideFile;
    if (!part.resource.readOnlyReason.empty()) {
      document.openProblems.push_back(
          {part.name, Error{"Its texts are listed but cannot be translated: " + part.resource.readOnlyReason + ".", {}}});
    }
    if (!part.readOnly() && options.readSideFiles && sideFilesMayExist) readSideFile(part, document.openProblems);
    return deliver(std::move(part));
  }

  // The class with its literals and the translations of its side file. A literal handed to a
  // method of the game waits for the game's methods, unless they are known already. Every pass
  // over the class's code visits one decoded view of it.
  PreparedClass prepared(std::string name, std::string classPath, std::string sideFilePath,
                         std::unique_ptr<ClassFile> cls, std::vector<OpenProblem>& problems) const {
    PreparedClass prepared;
    // A visitor may ask for the uses of the literals: the view goes with the class.
    std::shared_ptr<DecodedClass> view;
    if (options.analyse || finder || options.visit) view = std::make_shared<DecodedClass>(*cls);
    if (options.analyse && !methodsSettled) prepared.methods = SummariseMethods(*view);
    prepared.measuresText = MeasuresText(*cls);
    DocumentPart& part = prepared.part.emplace();
    part.name = std::move(name);
    part.classPath = std::move(classPath);
    part.sideFilePath = std::move(sideFilePath);
    part.cls = std::move(cls);
    ItemList items;
    part.cls->collectStrings(items);
    if (items.empty()) return prepared;
    const GameMethods* game = methodsSettled ? &document.gameMethods : nullptr;
    LiteralUsage usage = options.analyse ? ClassifyLiterals(*view, items, game) : LiteralUsage{};
    part.analysed = options.analyse;
    part.units.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Kind found = i < usage.literals.size() ? usage.literals[i].kind : Kind::Unknown;
      part.units.push_back({std::move(items[i].text), {}, found, {}, items[i].record.index, items[i].record.stringIndex});
      if (i < usage.literals.size() && usage.literals[i].fontMap) {
        prepared.fontCharacters += part.units.back().source;
        prepared.fontMapUnits.push_back(i);
      }
      if (i < usage.literals.size() && !usage.literals[i].gameCalls.empty()) {
        prepared.pending.emplace_back(i, std::move(usage.literals[i]));
      }
    }
    if (finder) prepared.reads = resourceReads(*view, part);
    if (options.visit) part.decoded = std::move(view);
    if (!part.readOnly() && options.readSideFiles && sideFilesMayExist) readSideFile(part, problems);
    return prepared;
  }

  static void readSideFile(DocumentPart& part, std::vector<OpenProblem>& problems) {
    std::vector<std::u16string> translations(part.units.size());
    const auto sourceAt = [&part](std::size_t position) -> std::u16string_view { return part.units[position].source; };
    Result<SideFileLoad> load = ReadTranslations(part.sideFilePath, translations, sourceAt);
    if (!load) {
      if (load.error().code != ENOENT) problems.push_back({part.name, load.error()});
      return;
    }
    for (std::size_t i = 0; i < part.units.size(); ++i) {
      part.units[i].translation = std::move(translations[i]);
      if (i < load->kinds.size()) part.units[i].kindGiven = load->kinds[i];
    }
    for (const std::size_t i : load->toReview) part.units[i].needsReview = part.units[i].translated();
    Rehome(part, *load);
    part.sideFileEncoding = load->encoding;
    part.sideFile = std::move(*load);
  }

  // A translation kept for a text that has moved (a file read differently now lists a string more
  // before it) goes where that text now stands, when it stands in one place only and that place
  // has no translation of its own.
  static void Rehome(DocumentPart& part, SideFileLoad& load) {
    std::map<std::u16string_view, std::optional<std::size_t>> places;
    for (std::size_t i = 0; i < part.units.size(); ++i) {
      const auto [at, added] = places.try_emplace(part.units[i].source, i);
      if (!added) at->second.reset();
    }
    const auto rehomed = std::remove_if(load.mismatches.begin(), load.mismatches.end(), [&](const SourceMismatch& mismatch) {
      const auto place = places.find(mismatch.madeFor);
      if (place == places.end() || !place->second || part.units[*place->second].translated()) return false;
      TextUnit& unit = part.units[*place->second];
      unit.translation = mismatch.translation;
      unit.needsReview = std::binary_search(load.toReview.begin(), load.toReview.end(), mismatch.position);
      ++load.usedKeys;
      return true;
    });
    load.mismatches.erase(rehomed, load.mismatches.end());
  }

  // A class read: kept in the document, or handed to the visitor and dropped.
  Status deliver(DocumentPart part) {
    if (options.visit) return options.visit(document, part);
    document.allParts.push_back(std::move(part));
    return {};
  }

  Document& document;
  const OpenOptions& options;
  // False for a game whose side-file folder is not there: no class then looks for its side file.
  bool sideFilesMayExist = true;
  std::optional<ResourceFinder> finder;  // a jar's, while its resources are looked for
  std::set<std::string> classSideFiles;  // of the classes, which a jar's resources' must not be
  bool methodsSettled = false;
  std::vector<std::pair<std::size_t, std::vector<std::pair<std::size_t, LiteralAnalysis>>>> pendingKinds;  // by part
};

bool HasExtension(const std::string& path, std::string_view extension) {
  std::string own = fs::path(path).extension().string();
  std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::tolower(c); });
  return own == extension;
}

bool IsJarPath(const std::string& path) { return HasExtension(path, ".jar"); }

Result<std::unique_ptr<Document>> Document::Open(const std::string& path, const OpenOptions& options) {
  std::error_code error;
  const DocumentKind kind = fs::is_directory(path, error) ? DocumentKind::Folder
                            : IsJarPath(path)             ? DocumentKind::Jar
                                                          : DocumentKind::Class;
  const std::optional<std::string> language = LanguageTag(options.language);
  if (!language) return Error{"\"" + options.language + "\" is not a language tag, such as ru, de or pt-BR.", {}, EINVAL};
  std::unique_ptr<Document> document(new Document(kind, path, *language));
  // Before anything is read, so that the files read are all of the last save.
  if (Status done = document->completeInterruptedSaves(); !done) return done.error();
  DocumentOpener opener(*document, options);
  const Status opened = kind == DocumentKind::Folder ? opener.openFolder(path)
                        : kind == DocumentKind::Jar  ? opener.openJar(path)
                                                     : opener.openClass(path);
  if (!opened) return opened.error();
  return document;
}
