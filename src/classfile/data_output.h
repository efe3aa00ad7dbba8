#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

// Big-endian writer. The bytes gather in memory; with a path they replace the file there only
// through commit(), so a failed or abandoned save never leaves a half-written class.
class DataOutput {
public:
  // Writes to memory only; always open.
  DataOutput() = default;
  // Not open when a save to `path` cannot even begin (a missing folder, a folder or a read-only
  // file at the path).
  explicit DataOutput(std::string path);
  virtual ~DataOutput() = default;

  bool isOpen() const { return !refusal; }

  // Inline: a class is written a byte or two at a time.
  void writeU1(uint8_t value) { buffer.push_back(value); }
  void writeU2(uint16_t value) {
    const uint8_t bytes[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    writeBytes(bytes, 2);
  }
  void writeU4(uint32_t value) {
    const uint8_t bytes[] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    writeBytes(bytes, 4);
  }
  void writeBytes(const uint8_t* bytes, std::size_t n) { buffer.insert(buffer.end(), bytes, bytes + n); }

  const std::vector<uint8_t>& bytes() const { return buffer; }
  // Room for the bytes about to be written, so that a large class is not copied as it grows.
  void reserve(std::size_t expected) { buffer.reserve(expected); }

  // Puts the bytes written in place of the file at the path. Returns the reason on failure,
  // leaving that file as it was. A memory stream has nothing to commit and always succeeds.
  std::optional<std::string> commit();

private:
  std::optional<std::string> target;
  std::optional<Error> refusal;
  std::vector<uint8_t> buffer;
};
