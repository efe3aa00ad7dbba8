#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/resource_part.h"
#include "document/resource_scan.h"

// Whatever bytes are found to hold, their texts written back with translations chosen by the
// bytes themselves must come out as the same number of texts, or be refused; nothing may crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Result<DocumentPart> part = ReadByShape("entry", bytes);
  if (!part) return 0;
  for (std::size_t i = 0; i < part->units.size(); ++i) {
    TextUnit& unit = part->units[i];
    switch (size > 0 ? data[i % size] % 3 : 0) {
      case 0: break;
      case 1: unit.translation = unit.source + u" \u0416"; break;
      default: unit.translation = unit.source.substr(0, unit.source.size() / 2); break;
    }
  }
  const Result<std::vector<uint8_t>> written = WriteResourceEntry(*part, bytes, part->resource.charset);
  if (!written) return 0;
  const Result<DocumentPart> again = ReadByShape("entry", *written);
  // A text shortened to nothing may leave a text file's line blank; a record file keeps its count.
  if (part->resource.layout == LayoutName::Records && (!again || again->units.size() != part->units.size())) std::abort();
  return 0;
}
