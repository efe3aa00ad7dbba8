#include "classfile/data_output.h"

#include <utility>

DataOutput::DataOutput(std::string path) { file.emplace(std::move(path)); }

std::optional<std::string> DataOutput::commit() {
  if (!file) return std::nullopt;
  return file->commit(buffer);
}
