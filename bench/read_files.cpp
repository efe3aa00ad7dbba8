// The floor for `verdalune-cli check`: the same walk over the same folders and the same whole-file
// reads, with no parsing and no writing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "io/whole_file.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<fs::path> paths;
  for (int i = 1; i < argc; ++i) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argv[i])) {
      if (entry.is_regular_file() && entry.path().extension() == ".class") paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  uintmax_t bytes = 0;
  for (const fs::path& path : paths) {
    const Result<std::vector<uint8_t>> content = ReadWholeFile(path.string(), kMaxClassFileSize);
    if (!content) {
      std::fprintf(stderr, "read-files: cannot read %s\n", path.c_str());
      return 1;
    }
    bytes += content->size();
  }
  std::printf("read %zu classes, %ju bytes\n", paths.size(), bytes);
  return 0;
}
