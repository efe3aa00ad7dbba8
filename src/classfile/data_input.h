#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Big-endian reader over a whole class file held in memory. Every read checks the bytes that
// remain first: a read past the end fails, reporting "Unexpected end of file." once, and never
// invents bytes.
class DataInput {
public:
  // Reads the whole file at `path`; the stream is not open when that fails.
  explicit DataInput(const std::string& path);
  // Reads from bytes that the caller keeps alive for the life of the stream.
  explicit DataInput(std::span<const uint8_t> bytes);
  virtual ~DataInput() = default;

  bool isOpen() const { return opened; }
  std::size_t remaining() const { return view.size() - position; }

  // Fails, reporting the end of the file, when fewer than `n` bytes remain.
  bool require(std::size_t n);
  bool readU1(uint8_t& value);
  bool readU2(uint16_t& value);
  bool readU4(uint32_t& value);
  // Appends nothing and fails when fewer than `n` bytes remain; nothing is allocated before that.
  bool readBytes(std::vector<uint8_t>& out, std::size_t n);

private:
  std::vector<uint8_t> owned;
  std::span<const uint8_t> view;
  std::size_t position = 0;
  bool opened = false;
  bool exhausted = false;
};

// Reads the regular file at `path` whole, in one go; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
