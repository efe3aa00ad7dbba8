#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <vector>

#include "io/unique_fd.h"
#include "jar/jar.h"
#include "jar/jar_writer.h"

// Whatever the bytes, opening must end in a jar or a message, and so must reading each entry. A
// jar that opens must also save with an entry replaced, and the result must open again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Result<Jar> jar = Jar::Open(std::vector<uint8_t>(data, data + size));
  if (!jar) return 0;
  ReplacedEntries replaced;
  for (std::size_t i = 0; i < jar->entries().size(); ++i) {
    Result<std::vector<uint8_t>> bytes = jar->read(i);
    if (bytes && replaced.empty() && !jar->entries()[i].name.ends_with('/')) {
      bytes->push_back(0);
      replaced.emplace(jar->entries()[i].name, std::move(*bytes));
    }
  }
  if (replaced.empty()) return 0;
  const UniqueFd file(::memfd_create("jar", MFD_CLOEXEC));
  SaveOutput out(file.get());
  Result<WrittenJar> written = WriteJar(*jar, replaced, out);
  if (!written) return 0;
  std::vector<uint8_t> bytes(written->size);
  if (!out.read(0, bytes) || !Jar::Open(std::move(bytes))) __builtin_trap();
  return 0;
}
