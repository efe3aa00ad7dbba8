#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/literal_usage.h"
#include "classfile/class_file.h"

// Whatever a class's code holds, the analysis ends with one entry per listed literal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(std::vector<uint8_t>(data, data + size));
  if (!cls) return 0;
  const LiteralUsage usage = AnalyseClass(**cls);
  std::size_t listed = 0;
  (*cls)->forEachLiteral([&](int32_t, int32_t, std::u16string_view) { ++listed; });
  if (usage.literals.size() != listed) __builtin_trap();
  return 0;
}
