#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "io/save_journal.h"

// Whatever the bytes: decoding ends, and a journal read as complete is exactly what encoding what
// was read gives, so no two readings of one journal can differ.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const DecodedJournal decoded = DecodeJournal(bytes);
  if (!decoded.complete || !decoded.folder) return 0;
  const std::vector<uint8_t> again = EncodeJournal(*decoded.folder, decoded.entries);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
  return 0;
}
