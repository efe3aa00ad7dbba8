#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/result.h"
#include "classfile/messages.h"

// Big-endian reader over a whole class file held in memory. Every read checks the bytes that
// remain first: a read past the end fails with "Unexpected end of file." and never invents bytes.
// The first failure, of a read or of a check made by the reader's caller, is kept as the reason
// the read failed; every read after it fails too.
class DataInput {
public:
  // Reads from bytes that the caller keeps alive for the life of the stream.
  explicit DataInput(std::span<const uint8_t> bytes) : view(bytes) {}
  virtual ~DataInput() = default;

  std::size_t remaining() const { return view.size() - position; }

  // Fails when fewer than `n` bytes remain.
  bool require(std::size_t n) { return (!failure && n <= remaining()) || fail(messages::UnexpectedEnd); }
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

  // Records why the read fails, unless an earlier failure is already recorded; always false.
  bool fail(std::string_view message);
  // The first failure, if any.
  const std::optional<Error>& error() const { return failure; }

private:
  std::span<const uint8_t> view;
  std::size_t position = 0;
  std::optional<Error> failure;
};
