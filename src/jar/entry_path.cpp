#include "jar/entry_path.h"

namespace {

bool IsDriveLetter(std::string_view name) {
  const auto letter = name.empty() ? 0 : name[0] | 0x20;
  return name.size() >= 2 && letter >= 'a' && letter <= 'z' && name[1] == ':';
}

}  // namespace

bool IsSafeEntryPath(std::string_view name) {
  if (name.empty() || IsDriveLetter(name)) return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  // A leading '/' shows as an empty first component, a trailing one as an empty last component.
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view component = name.substr(start, slash - start);
    if (component.empty() || component == "." || component == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}
