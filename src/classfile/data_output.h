#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classfile/atomic_file.h"

// Big-endian writer. The bytes gather in memory; with a path they replace the file there only
// through commit(), so a failed or abandoned save never leaves a half-written class.
class DataOutput {
public:
  // Writes to memory only; always open.
  DataOutput() = default;
  // Not open when the file beside `path` cannot be created (a missing folder, no access).
  explicit DataOutput(std::string path);
  virtual ~DataOutput() = default;

  bool isOpen() const { return !file || file->isOpen(); }

  void writeU1(uint8_t value);
  void writeU2(uint16_t value);
  void writeU4(uint32_t value);
  void writeBytes(const uint8_t* bytes, std::size_t n);

  const std::vector<uint8_t>& bytes() const { return buffer; }

  // Puts the bytes written in place of the file at the path. Returns the reason on failure,
  // leaving that file as it was. A memory stream has nothing to commit and always succeeds.
  std::optional<std::string> commit();

private:
  std::optional<AtomicFile> file;
  std::vector<uint8_t> buffer;
};
