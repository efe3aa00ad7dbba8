#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "memory/tmx.h"

// Whatever the bytes: the reader ends, within the stack and without a crash, giving entries or an
// error; and every entry it gives has a source and a translation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/verdalune-fuzz-" + std::to_string(::getpid()) + ".tmx";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;
  const Result<TmxContent> read = ReadTmx(path);
  if (read) {
    for (const MemoryEntry& entry : read->entries) {
      if (entry.source.empty() || entry.translation.empty()) std::abort();
    }
  }
  return 0;
}
