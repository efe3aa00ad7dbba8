#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/literal_usage.h"
#include "classfile/class_file.h"

// Java sources compiled at test time against the Java ME stubs, and the literals of the classes
// they give, analysed.

struct AnalysedLiteral {
  std::string className;  // the class file's name without ".class"
  std::u16string text;
  LiteralAnalysis analysis;
};

// Compiles the stubs once per `release` and then `sources` (paths under the fixtures) against
// them into `out`; false with the compiler's complaint as a test failure.
bool CompileFixtures(const std::filesystem::path& out, const std::string& release,
                     const std::vector<std::string>& sources);

// Every literal of every class under `root`.
std::vector<AnalysedLiteral> AnalyseClasses(const std::filesystem::path& root);

// The one literal with `text`, which a concatenation recipe gives with its argument marks removed.
const AnalysedLiteral* FindLiteral(const std::vector<AnalysedLiteral>& literals, std::u16string_view text);
