/*
 * Keeps only the first failure message and slices byte views from the input without copying.
 */
#include "classfile/data_input.h"

bool DataInput::fail(std::string_view message) {
  if (!failure) failure = Error{std::string(message), {}};
  return false;
}

bool DataInput::readBytes(std::span<const uint8_t>& out, std::size_t n) {
  if (!require(n)) return false;
  out = view.subspan(position, n);
  position += n;
  return true;
}
