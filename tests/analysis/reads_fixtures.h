#pragma once

#include <memory>
#include <string>

#include "classfile/class_file.h"
#include "compiled_classes.h"
#include "support/temp_dir.h"

// The classes under fixtures/reads, which open and read resources the ways games do, compiled once
// for every test of a run.
class CompiledReads {
public:
  CompiledReads() {
    compiled = CompileFixtures(dir.path / "classes", "8",
                               {"reads/Reader.java", "reads/Slots.java", "reads/Helpers.java"});
  }
  std::unique_ptr<ClassFile> load(const std::string& name) const {
    Result<std::unique_ptr<ClassFile>> loaded = LoadClassFile((dir.path / "classes" / (name + ".class")).string());
    return loaded ? std::move(*loaded) : nullptr;
  }
  bool compiled = false;

private:
  TempDir dir;
};

inline const CompiledReads& ReadsFixtures() {
  static const CompiledReads fixtures;
  return fixtures;
}
