#include "classfile/data_input.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    errno = EISDIR;
    ok = false;
  }
  if (ok) out.resize(static_cast<std::size_t>(info.st_size));
  for (std::size_t done = 0; ok && done < out.size();) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // cut short while being read
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

bool DataInput::fail(std::string_view message) {
  if (!failure) failure = Error{std::string(message), {}};
  return false;
}

bool DataInput::readBytes(std::span<const uint8_t>& out, std::size_t n) {
  if (!require(n)) return false;
  out = view.subspan(position, n);
  position += n;
  return true;
}
