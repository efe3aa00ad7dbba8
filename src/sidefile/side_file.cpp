#include "sidefile/side_file.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "io/atomic_save.h"
#include "io/whole_file.h"
#include "sidefile/profile_text.h"
#include "sidefile/value_escape.h"
#include "text/cp1251.h"

namespace {
constexpr std::string_view kSection = "data";

enum class ReadResult { Read, Missing, Unreadable };

ReadResult ReadSideFile(const std::string& path, std::vector<uint8_t>& content) {
  Result<std::vector<uint8_t>> read = ReadWholeFile(path);
  if (!read) return read.error().code == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  content = std::move(read).value();
  return ReadResult::Read;
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

std::string SideFilePath(std::string_view classPath) {
  const std::size_t nameStart = classPath.rfind('/') + 1;  // npos + 1 is 0
  const std::size_t dot = classPath.rfind('.');
  const std::size_t stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : classPath.size();
  return std::string(classPath.substr(0, stemEnd)) + ".rus";
}

bool ReadTranslations(std::string_view sideFilePath, ItemList& items) {
  std::vector<uint8_t> content;
  if (ReadSideFile(std::string(sideFilePath), content) != ReadResult::Read) return false;
  const ProfileText profile(AsText(content), kSection);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto stored = profile.value(std::to_string(i));
    if (!stored || stored->empty()) continue;
    items[i].record.translation = Cp1251ToUtf16(UnescapeValue(*stored));
  }
  return true;
}

void LoadTranslations(std::string_view classPath, ItemList& items) { ReadTranslations(SideFilePath(classPath), items); }

void SaveTranslations(std::string_view classPath, const ItemList& items) {
  const std::string path = SideFilePath(classPath);
  std::vector<uint8_t> content;
  if (ReadSideFile(path, content) == ReadResult::Unreadable) throw SideFileError("Unable to write to " + path);
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) entries.emplace_back(std::to_string(i), EscapeValue(Utf16ToCp1251(items[i].record.translation)));
  const std::string updated = ProfileText(AsText(content), kSection).withValues(entries);
  if (!SaveFile(path, {reinterpret_cast<const uint8_t*>(updated.data()), updated.size()})) {
    throw SideFileError("Unable to write to " + path);
  }
}
