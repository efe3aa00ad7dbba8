#include "classfile/data_input.h"

#include "classfile/report.h"

bool DataInput::reportEnd() {
  // Once: the first short read ends the load.
  if (!exhausted) Report(messages::UnexpectedEnd);
  exhausted = true;
  return false;
}

bool DataInput::readBytes(std::span<const uint8_t>& out, std::size_t n) {
  if (!require(n)) return false;
  out = view.subspan(position, n);
  position += n;
  return true;
}
