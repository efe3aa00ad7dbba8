#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sidefile/profile_text.h"
#include "sidefile/side_file_format.h"

namespace {
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}
}  // namespace

// Whatever the bytes: every value of the section reads, and written back as it read, it reads the
// same again; the file with those values set gives each of them back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  const SideFileEncoding encoding = DetectEncoding(content);
  if (content.starts_with(kUtf8Bom)) content.remove_prefix(kUtf8Bom.size());
  const ValueEscapes escapes = WrittenEscapes(encoding);
  const ProfileText profile(content, "data");
  std::vector<std::pair<std::string, std::string>> entries;
  std::unordered_set<std::string> keys;
  profile.forEachKey([&](const ProfileText::Key& key) {
    const auto stored = DecodeText(key.value, encoding);
    if (!stored) return;
    const std::u16string translation = UnescapeValue(*stored, escapes);
    const std::string written = EncodeText(EscapeValue(translation, escapes), encoding);
    const auto reread = DecodeText(written, encoding);
    if (!reread || UnescapeValue(*reread, escapes) != translation) std::abort();
    // A key that starts with "[" could turn its line into a section header; the side file only
    // ever sets positions.
    if (key.name.starts_with('[')) return;
    if (keys.insert(Folded(key.name)).second) entries.emplace_back(std::string(key.name), written);
  });
  const std::string updated = profile.withValues(entries);
  const ProfileText reread(updated, "data");
  for (const auto& [key, value] : entries) {
    if (reread.value(key) != value) std::abort();
  }
  return 0;
}
