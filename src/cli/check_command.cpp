#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "cli/commands.h"
#include "io/whole_file.h"

namespace fs = std::filesystem;

namespace {
enum class Outcome { Identical, Differs, Failed };

struct Verdict {
  Outcome outcome = Outcome::Identical;
  std::size_t bytes = 0;
  std::string line;  // what to tell about a class that is not identical
};

bool IsClassFile(const fs::path& path) { return path.extension() == ".class"; }

// The class files named on the command line, folders searched recursively, in a stable order.
// Yields the argument that cannot be read, if any.
std::optional<std::string> CollectClassFiles(std::span<const std::string> args, std::vector<fs::path>& out) {
  for (const std::string& arg : args) {
    std::error_code error;
    const fs::file_status status = fs::status(arg, error);
    if (fs::is_directory(status)) {
      for (fs::recursive_directory_iterator it(arg, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && IsClassFile(it->path())) out.push_back(it->path());
      }
    } else if (fs::exists(status)) {
      out.emplace_back(arg);
    }
    if (error || !fs::exists(status)) return arg;
  }
  // Plain text order: comparing paths part by part is slow over thousands of them.
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return std::nullopt;
}

Verdict CheckOne(const fs::path& path) {
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(path.string());
  Verdict verdict{Outcome::Identical, bytes ? bytes->size() : 0, {}};
  const Result<std::unique_ptr<ClassFile>> cls =
      bytes ? ReadClassFile(std::move(bytes).value())
            : Result<std::unique_ptr<ClassFile>>(Error{"cannot be read: " + bytes.error().detail, {}});
  if (!cls) {
    verdict.outcome = Outcome::Failed;
    verdict.line = path.string() + ": failed: " + cls.error().message;
    return verdict;
  }
  const std::vector<uint8_t>& original = (*cls)->bytesRead();
  DataOutput output;
  output.reserve(original.size());
  (*cls)->write(output);
  if (output.bytes() != original) {
    verdict.outcome = Outcome::Differs;
    verdict.line = path.string() + ": differs (" + std::to_string(output.bytes().size()) + " bytes written, " +
                   std::to_string(original.size()) + " read)";
  }
  return verdict;
}

// Classes are independent of each other, so every core takes the next one; the verdicts keep the
// order of the paths.
std::vector<Verdict> CheckAll(const std::vector<fs::path>& paths) {
  std::vector<Verdict> verdicts(paths.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < paths.size(); i = next++) verdicts[i] = CheckOne(paths[i]);
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::jthread> helpers;
  for (unsigned i = 1; i < workers; ++i) helpers.emplace_back(work);
  work();
  helpers.clear();
  return verdicts;
}
}  // namespace

int RunCheck(std::span<const std::string> args) {
  if (args.empty()) return UsageError("check needs at least one file or folder");
  std::vector<fs::path> paths;
  if (const std::optional<std::string> unreadable = CollectClassFiles(args, paths)) {
    return UsageError("cannot read " + *unreadable);
  }
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Verdict> verdicts = CheckAll(paths);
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
  std::printf("checked %zu classes: %zu identical, %zu differ, %zu failed, %.1f MB/s\n", paths.size(), identical,
              differ, failed, rate);
  std::cout.flush();
  return differ == 0 && failed == 0 ? 0 : 1;
}
