#include "classfile/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// The mode a newly created file gets: 0666 less the umask, which can only be read by setting it.
mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}
}  // namespace

AtomicFile::AtomicFile(std::string target) : target(std::move(target)) {
  // The name is complete before the file exists: nothing that may fail comes between the two.
  std::string name = this->target + ".verdalune-XXXXXX";
  fd = mkstemp(name.data());
  if (fd < 0) {
    openError = failure(std::strerror(errno));
    return;
  }
  tempPath = std::move(name);
}

AtomicFile::~AtomicFile() { discard(); }

std::string AtomicFile::failure(const char* why) const { return "Unable to write to " + target + ": " + why; }

void AtomicFile::discard() {
  if (fd < 0) return;
  ::close(fd);
  ::unlink(tempPath.c_str());
  fd = -1;
}

std::optional<std::string> AtomicFile::commit(std::span<const uint8_t> bytes) {
  if (fd < 0) return openError;
  errno = 0;
  struct stat existing {};
  const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : DefaultFileMode();
  const bool written = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const bool closed = ::close(std::exchange(fd, -1)) == 0;
  if (written && closed && ::rename(tempPath.c_str(), target.c_str()) == 0) return std::nullopt;
  const int error = errno ? errno : EIO;
  ::unlink(tempPath.c_str());  // first, as telling why takes memory
  openError = failure(std::strerror(error));
  return openError;
}
