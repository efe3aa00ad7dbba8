#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Big-endian reader over a whole class file held in memory. Every read checks the bytes that
// remain first: a read past the end fails, reporting "Unexpected end of file." once, and never
// invents bytes.
class DataInput {
public:
  // Reads from bytes that the caller keeps alive for the life of the stream.
  explicit DataInput(std::span<const uint8_t> bytes) : view(bytes) {}
  virtual ~DataInput() = default;

  std::size_t remaining() const { return view.size() - position; }

  // Fails, reporting the end of the file, when fewer than `n` bytes remain.
  bool require(std::size_t n) { return (!exhausted && n <= remaining()) || reportEnd(); }
  // Inline: a class is read a byte or two at a time.
  bool readU1(uint8_t& value) {
    if (!require(1)) return false;
    value = view[position++];
    return true;
  }
  bool readU2(uint16_t& value) {
    if (!require(2)) return false;
    value = static_cast<uint16_t>(view[position] << 8 | view[position + 1]);
    position += 2;
    return true;
  }
  bool readU4(uint32_t& value) {
    if (!require(4)) return false;
    value = uint32_t{view[position]} << 24 | uint32_t{view[position + 1]} << 16 | uint32_t{view[position + 2]} << 8 |
            uint32_t{view[position + 3]};
    position += 4;
    return true;
  }
  // The next `n` bytes, as a view into the bytes being read.
  bool readBytes(std::span<const uint8_t>& out, std::size_t n);

private:
  bool reportEnd();

  std::span<const uint8_t> view;
  std::size_t position = 0;
  bool exhausted = false;
};
