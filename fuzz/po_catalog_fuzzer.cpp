#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalog/po_reader.h"
#include "catalog/po_writer.h"

// Whatever the bytes, reading ends in a catalog or a message naming the place; a catalog that
// reads writes back and reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Result<PoCatalog> read =
      ReadPoCatalog(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.po");
  if (!read) {
    if (!read.error().message.starts_with("fuzz.po")) std::abort();
    return 0;
  }
  const Result<std::string> written = WritePoCatalog(read->messages, read->header);
  if (!written) return 0;  // a translation that no catalog may carry, such as a bare CR in a comment
  const Result<PoCatalog> again = ReadPoCatalog(*written, "fuzz.po");
  if (!again || again->messages != read->messages) std::abort();
  return 0;
}
