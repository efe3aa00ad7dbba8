#include <cstddef>
#include <cstdint>
#include <vector>

#include "classfile/class_file.h"
#include "classfile/data_output.h"

// Whatever the bytes, reading must end in a class or a message; a class that loads must write
// back and list its literals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(std::vector<uint8_t>(data, data + size));
  if (!cls) return 0;
  DataOutput out;
  (*cls)->write(out);
  ItemList items;
  (*cls)->collectStrings(items);
  return 0;
}
