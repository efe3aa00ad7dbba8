#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/data_input.h"
#include "classfile/data_output.h"
#include "classfile/report.h"
#include "cli/commands.h"

namespace fs = std::filesystem;

namespace {
struct Tally {
  std::size_t identical = 0, differ = 0, failed = 0;
  uintmax_t bytes = 0;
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
  std::sort(out.begin(), out.end());
  return std::nullopt;
}

void CheckOne(const fs::path& path, Tally& tally) {
  std::string problem;
  ScopedReportSink sink([&](const std::string& message) { problem = message; });
  std::vector<uint8_t> bytes;
  const bool readable = ReadWholeFile(path.string(), bytes);
  tally.bytes += bytes.size();
  const std::unique_ptr<ClassFile> cls = readable ? ReadClassFile(std::move(bytes)) : nullptr;
  if (!cls) {
    ++tally.failed;
    std::cout << path.string() << ": failed: " << (readable ? problem : "cannot be read") << "\n";
    return;
  }
  const std::vector<uint8_t>& original = cls->bytesRead();
  DataOutput output;
  output.reserve(original.size());
  cls->write(output);
  if (output.bytes() == original) {
    ++tally.identical;
    return;
  }
  ++tally.differ;
  std::cout << path.string() << ": differs (" << output.bytes().size() << " bytes written, " << original.size()
            << " read)\n";
}
}  // namespace

int RunCheck(std::span<const std::string> args) {
  if (args.empty()) return UsageError("check needs at least one file or folder");
  std::vector<fs::path> paths;
  if (const std::optional<std::string> unreadable = CollectClassFiles(args, paths)) {
    return UsageError("cannot read " + *unreadable);
  }
  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  for (const fs::path& path : paths) CheckOne(path, tally);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  const double rate = seconds.count() > 0 ? static_cast<double>(tally.bytes) / 1e6 / seconds.count() : 0.0;
  std::printf("checked %zu classes: %zu identical, %zu differ, %zu failed, %.1f MB/s\n", paths.size(),
              tally.identical, tally.differ, tally.failed, rate);
  return tally.differ == 0 && tally.failed == 0 ? 0 : 1;
}
