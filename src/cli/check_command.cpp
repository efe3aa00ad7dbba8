#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "base/joined_work.h"
#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "cli/commands.h"
#include "document/document.h"
#include "io/whole_file.h"
#include "jar/jar.h"

namespace fs = std::filesystem;

namespace {
enum class Outcome { Identical, Differs, Failed };

// One class to check: a file or a class of a jar, read by the worker that checks it; or why a jar
// did not open.
struct Unit {
  std::string label;  // the path, or "Game.jar!a.class"
  fs::path path;
  const Jar* jar = nullptr;
  std::size_t entry = 0;
  std::optional<Error> unopened;
};

struct Verdict {
  Outcome outcome = Outcome::Identical;
  std::size_t bytes = 0;
  std::string line;  // what to tell about a class that is not identical
};

bool IsClassFile(const fs::path& path) { return path.extension() == ".class"; }

Unit FileUnit(const fs::path& path) { return Unit{path.string(), path, nullptr, 0, std::nullopt}; }

// Every class of the jar, in its entries' order; a jar that does not open is one failed unit.
void CollectJarClasses(const std::string& jarPath, std::deque<Jar>& jars, std::vector<Unit>& out) {
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(jarPath, kMaxJarFileSize);
  Result<Jar> opened = bytes ? Jar::Open(std::move(*bytes)) : Result<Jar>(bytes.error());
  if (!opened) {
    out.push_back(Unit{jarPath, {}, nullptr, 0, opened.error()});
    return;
  }
  const Jar& jar = jars.emplace_back(std::move(*opened));
  const std::vector<JarEntry>& entries = jar.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].isClass) out.push_back(Unit{jarPath + "!" + entries[i].name, {}, &jar, i, std::nullopt});
  }
}

// The class files named on the command line, folders searched recursively in a stable order, and
// the classes of each jar in its own order. Yields the argument that cannot be read, if any.
std::optional<std::string> CollectClasses(std::span<const std::string> args, std::deque<Jar>& jars,
                                          std::vector<Unit>& out) {
  std::vector<fs::path> files;
  std::vector<Unit> jarClasses;
  for (const std::string& arg : args) {
    std::error_code error;
    const fs::file_status status = fs::status(arg, error);
    if (fs::is_directory(status)) {
      for (fs::recursive_directory_iterator it(arg, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && IsClassFile(it->path())) files.push_back(it->path());
      }
    } else if (fs::exists(status) && IsJarPath(arg)) {
      CollectJarClasses(arg, jars, jarClasses);
    } else if (fs::exists(status)) {
      files.emplace_back(arg);
    }
    if (error || !fs::exists(status)) return arg;
  }
  // Plain text order: comparing paths part by part is slow over thousands of them.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  out.reserve(files.size() + jarClasses.size());
  std::transform(files.begin(), files.end(), std::back_inserter(out), FileUnit);
  std::move(jarClasses.begin(), jarClasses.end(), std::back_inserter(out));
  return std::nullopt;
}

// The path and the reason for a file; the message, which names the entry, for a jar.
std::string WhyUnreadable(const Error& error) { return error.detail.empty() ? error.message : error.detail; }

Result<std::vector<uint8_t>> ReadUnit(const Unit& unit) {
  if (unit.unopened) return *unit.unopened;
  return unit.jar ? unit.jar->read(unit.entry) : ReadWholeFile(unit.path.string(), kMaxClassFileSize);
}

Verdict CheckOne(const Unit& unit) {
  Result<std::vector<uint8_t>> bytes = ReadUnit(unit);
  Verdict verdict{Outcome::Identical, bytes ? bytes->size() : 0, {}};
  const Result<std::unique_ptr<ClassFile>> cls =
      bytes ? ReadClassFile(std::move(bytes).value())
            : Result<std::unique_ptr<ClassFile>>(Error{"cannot be read: " + WhyUnreadable(bytes.error()), {}});
  if (!cls) {
    verdict.outcome = Outcome::Failed;
    verdict.line = unit.label + ": failed: " + cls.error().message;
    return verdict;
  }
  const std::vector<uint8_t>& original = (*cls)->bytesRead();
  DataOutput output;
  output.reserve(original.size());
  (*cls)->write(output);
  if (output.bytes() != original) {
    verdict.outcome = Outcome::Differs;
    verdict.line = unit.label + ": differs (" + std::to_string(output.bytes().size()) + " bytes written, " +
                   std::to_string(original.size()) + " read)";
  }
  return verdict;
}

// Classes are independent of each other, so every core takes the next one; the verdicts keep the
// order of the units.
Result<std::vector<Verdict>> CheckAll(const std::vector<Unit>& units) {
  std::vector<Verdict> verdicts(units.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < units.size(); i = next++) verdicts[i] = CheckOne(units[i]);
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const Status checked = RunJoined(std::vector<NamedWork>(workers, NamedWork{"Checking the classes", work}));
  if (!checked) return checked.error();
  return verdicts;
}
}  // namespace

int RunCheck(std::span<const std::string> args) {
  if (args.empty()) return UsageError("check needs at least one file, folder or jar");
  std::deque<Jar> jars;  // read by the workers; a deque keeps each where its units point
  std::vector<Unit> units;
  if (const std::optional<std::string> unreadable = CollectClasses(args, jars, units)) {
    return UsageError("cannot read " + *unreadable);
  }
  const auto start = std::chrono::steady_clock::now();
  const Result<std::vector<Verdict>> checked = CheckAll(units);
  if (!checked) return Failure(checked.error());
  const std::vector<Verdict>& verdicts = *checked;
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::size_t counts[3] = {};
  uintmax_t bytes = 0;
  for (const Verdict& verdict : verdicts) {
    ++counts[static_cast<int>(verdict.outcome)];
    bytes += verdict.bytes;
    if (!verdict.line.empty()) std::cout << verdict.line << "\n";
  }
  const double rate = seconds.count() > 0 ? static_cast<double>(bytes) / 1e6 / seconds.count() : 0.0;
  const auto [identical, differ, failed] = counts;
  std::printf("checked %zu classes: %zu identical, %zu differ, %zu failed, %.1f MB/s\n", units.size(), identical,
              differ, failed, rate);
  std::cout.flush();
  return differ == 0 && failed == 0 ? 0 : 1;
}
