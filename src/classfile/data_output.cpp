#include "classfile/data_output.h"

#include <utility>

#include "io/atomic_save.h"

// Checks the target at construction and saves the buffer on commit.
DataOutput::DataOutput(std::string path) : target(std::move(path)) {
  if (Status usable = CheckSaveTarget(*target); !usable) refusal = usable.error();
}

// Yields an error text or nothing; a construction refusal wins, and without a path nothing is
// saved.
std::optional<std::string> DataOutput::commit() {
  if (refusal) return refusal->describe();
  if (!target) return std::nullopt;
  if (Result<SaveMode> saved = SaveFile(*target, buffer); !saved) return saved.error().describe();
  return std::nullopt;
}
