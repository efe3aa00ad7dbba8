#include "sidefile/side_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "classfile/atomic_file.h"
#include "sidefile/profile_text.h"
#include "sidefile/value_escape.h"

namespace {
constexpr std::string_view kSection = "data";

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd; }

private:
  int fd;
};

enum class ReadResult { Read, Missing, Unreadable };

ReadResult ReadSideFile(const std::string& path, std::string& content) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ReadResult::Unreadable;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadResult::Unreadable;
    if (n == 0) return ReadResult::Read;
    content.append(buffer, static_cast<std::size_t>(n));
  }
}
}  // namespace

std::string SideFilePath(std::string_view classPath) {
  const std::size_t nameStart = classPath.rfind('/') + 1;  // npos + 1 is 0
  const std::size_t dot = classPath.rfind('.');
  const std::size_t stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : classPath.size();
  return std::string(classPath.substr(0, stemEnd)) + ".rus";
}

bool ReadTranslations(std::string_view sideFilePath, ItemList& items) {
  std::string content;
  if (ReadSideFile(std::string(sideFilePath), content) != ReadResult::Read) return false;
  const ProfileText profile(content, kSection);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto stored = profile.value(std::to_string(i));
    if (!stored || stored->empty()) continue;
    items[i].record.translation = UnescapeValue(*stored);
  }
  return true;
}

void LoadTranslations(std::string_view classPath, ItemList& items) { ReadTranslations(SideFilePath(classPath), items); }

void SaveTranslations(std::string_view classPath, const ItemList& items) {
  const std::string path = SideFilePath(classPath);
  std::string content;
  if (ReadSideFile(path, content) == ReadResult::Unreadable) throw SideFileError("Unable to write to " + path);
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) entries.emplace_back(std::to_string(i), EscapeValue(items[i].record.translation));
  const std::string updated = ProfileText(content, kSection).withValues(entries);
  AtomicFile file(path);
  if (file.commit({reinterpret_cast<const uint8_t*>(updated.data()), updated.size()})) {
    throw SideFileError("Unable to write to " + path);
  }
}
