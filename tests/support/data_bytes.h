/*
 * Appends integers, length-prefixed modified UTF-8 strings and raw bytes to one vector, each call
 * returning the builder so calls chain.
 */
#pragma once

// Bytes as DataOutputStream writes them, with little-endian numbers too for the tables games keep.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/modified_utf8.h"

struct DataBytes {
  std::vector<uint8_t> bytes;

  // Writes the low width bytes of value, e.g. 0x1234 with width 2 as 12 34, or 34 12 when
  // little-endian.
  DataBytes& number(uint64_t value, std::size_t width, bool bigEndian = true) {
    for (std::size_t i = 0; i < width; ++i) {
      bytes.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian ? width - 1 - i : i))));
    }
    return *this;
  }
  DataBytes& utf(std::u16string_view text) {
    const std::string encoded = EncodeModifiedUtf8(text);
    number(encoded.size(), 2);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    return *this;
  }
  DataBytes& raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
};
