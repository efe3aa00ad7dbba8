#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <optional>
#include <thread>

#include "document/document.h"
#include "io/whole_file.h"
#include "jar/entry_path.h"

namespace fs = std::filesystem;

// Fills a document from what is on disk. Kept apart from Document so that each way of opening
// is a few short steps.
class DocumentOpener {
public:
  DocumentOpener(Document& document, const OpenOptions& options) : document(document), options(options) {}

  Status openClass(const std::string& path) {
    Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(path);
    if (!loaded) return loaded.error();
    const std::string side = options.sideFiles.empty() ? SideFilePath(path) : options.sideFiles;
    document.parts.push_back(prepared(path, path, side, std::move(*loaded), document.openProblems));
    return {};
  }

  Status openFolder(const std::string& path) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file() && it->path().extension() == ".class") found.push_back(it->path());
    }
    if (error) return Error{"Unable to read the folder " + path, path + ": " + error.message(), error.value()};
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (!progressed(i, found.size())) return Cancelled();
      const std::string name = found[i].lexically_relative(path).generic_string();
      Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile(found[i].string());
      if (!loaded) {
        document.openProblems.push_back({name, loaded.error()});
        continue;
      }
      add(prepared(name, found[i].string(), SideFilePath(found[i].string()), std::move(*loaded),
                   document.openProblems));
    }
    return {};
  }

  Status openJar(const std::string& path) {
    Result<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) return bytes.error();
    Result<Jar> opened = Jar::Open(std::move(*bytes));
    if (!opened) return Error{"Unable to open the jar " + path, opened.error().describe(), opened.error().code};
    const Jar& jar = document.jar.emplace(std::move(*opened));
    const std::string sideFolder = options.sideFiles.empty() ? SideFolderPath(path) : options.sideFiles;
    std::error_code unknown;  // taken as there: each class then looks for its side file
    sideFilesMayExist = fs::is_directory(sideFolder, unknown) || unknown;
    std::vector<JarClass> classes(jar.entries().size());
    if (Status done = openJarClasses(jar, sideFolder, classes); !done) return done;
    for (JarClass& each : classes) {
      std::move(each.problems.begin(), each.problems.end(), std::back_inserter(document.openProblems));
      if (each.part) document.parts.push_back(std::move(*each.part));
    }
    return {};
  }

private:
  static constexpr std::size_t ProgressStep = 32;

  static Error Cancelled() { return Error{"Opening was cancelled.", {}, ECANCELED}; }

  static std::string SideFolderPath(const std::string& jarPath) {
    return fs::path(jarPath).replace_extension(".rus").string();
  }

  // Told every ProgressStep files: a call each would cost a game of thousands more than its reading.
  bool progressed(std::size_t done, std::size_t total) const {
    return !options.progress || done % ProgressStep != 0 || options.progress(done, total);
  }

  // What one entry of a jar gave: a class with literals, and what to tell about it.
  struct JarClass {
    std::optional<DocumentClass> part;
    std::vector<OpenProblem> problems;
  };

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
    std::optional<std::jthread> helper;  // stopped and joined on every way out
    if (std::thread::hardware_concurrency() > 1) {
      helper.emplace([&](std::stop_token stop) {
        while (!stop.stop_requested() && openNext()) {
        }
      });
    }
    for (std::size_t told = 0, reached = 0; reached < total; reached = next.load()) {
      if ((reached == 0 || reached >= told + ProgressStep) && options.progress) {
        told = reached;
        if (!options.progress(reached, total)) return Cancelled();
      }
      if (!openNext()) break;
    }
    return {};
  }

  // Touches nothing but what it returns, so that two threads may open classes at once.
  JarClass openJarEntry(const Jar& jar, std::size_t index, const std::string& sideFolder) const {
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
    DocumentClass part = prepared(name, {}, safe ? (fs::path(sideFolder) / SideFilePath(name)).string() : "",
                                  std::move(*loaded), opened.problems);
    part.cls.reset();
    if (!safe && !part.items.empty()) {
      opened.problems.push_back(
          {name, Error{"The class's name cannot be a file name; its translations cannot be kept.", {}}});
    }
    if (!part.items.empty()) opened.part = std::move(part);
    return opened;
  }

  // The class with its literals and the translations of its side file.
  DocumentClass prepared(std::string name, std::string classPath, std::string sideFilePath,
                         std::unique_ptr<ClassFile> cls, std::vector<OpenProblem>& problems) const {
    DocumentClass part{std::move(name), std::move(classPath), std::move(sideFilePath), std::move(cls), {}, {}, {}, {}};
    part.cls->collectStrings(part.items);
    if (options.analyse && !part.items.empty()) part.usage = ClassifyLiterals(*part.cls, part.items);
    if (part.items.empty() || part.readOnly() || !sideFilesMayExist) return part;
    Result<SideFileLoad> load = ReadTranslations(part.sideFilePath, part.items);
    if (load) {
      part.sideFileEncoding = load->encoding;
      part.kindOverrides = std::move(load->kinds);
      part.sideFile = std::move(*load);
    } else if (load.error().code != ENOENT) {
      problems.push_back({part.name, load.error()});
    }
    return part;
  }

  // Classes without literals have nothing to show or translate.
  void add(DocumentClass part) {
    if (!part.items.empty()) document.parts.push_back(std::move(part));
  }

  Document& document;
  const OpenOptions& options;
  // False for a game whose side-file folder is not there: no class then looks for its side file.
  bool sideFilesMayExist = true;
};

bool IsJarPath(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".jar";
}

Result<std::unique_ptr<Document>> Document::Open(const std::string& path, const OpenOptions& options) {
  std::error_code error;
  const DocumentKind kind = fs::is_directory(path, error) ? DocumentKind::Folder
                            : IsJarPath(path)             ? DocumentKind::Jar
                                                          : DocumentKind::Class;
  std::unique_ptr<Document> document(new Document(kind, path));
  // Before anything is read, so that the files read are all of the last save.
  if (Status done = document->completeInterruptedSaves(); !done) return done.error();
  DocumentOpener opener(*document, options);
  const Status opened = kind == DocumentKind::Folder ? opener.openFolder(path)
                        : kind == DocumentKind::Jar  ? opener.openJar(path)
                                                     : opener.openClass(path);
  if (!opened) return opened.error();
  return document;
}
