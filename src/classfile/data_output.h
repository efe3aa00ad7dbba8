#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Big-endian writer into memory. A count or length that the format holds in fewer bits than its
// value needs is never cut silently: it is written as its low bits and the output is marked as
// not fitting, so that nobody takes the bytes for the class.
class DataOutput {
public:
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

  // A count or length held in a u2 or a u4.
  void writeCountU2(std::size_t value) {
    fitted = fitted && value <= UINT16_MAX;
    writeU2(static_cast<uint16_t>(value));
  }
  void writeCountU4(uint64_t value) {
    fitted = fitted && value <= UINT32_MAX;
    writeU4(static_cast<uint32_t>(value));
  }
  // False once a count or length did not fit its field.
  bool fits() const { return fitted; }

  const std::vector<uint8_t>& bytes() const { return buffer; }
  std::vector<uint8_t> takeBytes() { return std::move(buffer); }
  // Room for the bytes about to be written, so that a large class is not copied as it grows.
  void reserve(std::size_t expected) { buffer.reserve(expected); }

private:
  std::vector<uint8_t> buffer;
  bool fitted = true;
};
