#include "classfile/data_output.h"

#include <utility>

DataOutput::DataOutput(std::string path) { file.emplace(std::move(path)); }

void DataOutput::writeU1(uint8_t value) { buffer.push_back(value); }

void DataOutput::writeU2(uint16_t value) {
  buffer.push_back(static_cast<uint8_t>(value >> 8));
  buffer.push_back(static_cast<uint8_t>(value));
}

void DataOutput::writeU4(uint32_t value) {
  buffer.push_back(static_cast<uint8_t>(value >> 24));
  buffer.push_back(static_cast<uint8_t>(value >> 16));
  buffer.push_back(static_cast<uint8_t>(value >> 8));
  buffer.push_back(static_cast<uint8_t>(value));
}

void DataOutput::writeBytes(const uint8_t* bytes, std::size_t n) { buffer.insert(buffer.end(), bytes, bytes + n); }

std::optional<std::string> DataOutput::commit() {
  if (!file) return std::nullopt;
  return file->commit(buffer);
}
