#include "io/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "io/file_error.h"
#include "io/huge_pages.h"
#include "io/unique_fd.h"

namespace {
std::string ReadFailure(const std::string& path) { return "Unable to read " + path; }

// Reads up to the end of the file: the size known beforehand is only a hint, as a file may grow
// while it is read and some report no size at all.
Result<std::vector<uint8_t>> ReadToEnd(const std::string& path, int fd, std::size_t expected) {
  std::vector<uint8_t> bytes;
  bytes.reserve(expected + 1);  // the extra byte sees the end in the first pass
  PreferHugePages(bytes.data(), bytes.capacity());
  bytes.resize(expected + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemFileError(ReadFailure(path), path, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

Error TooLarge(const std::string& path, off_t size) {
  return FileError(ReadFailure(path), path, "Not enough memory to hold its " + std::to_string(size) + " bytes", ENOMEM);
}
}  // namespace

Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer. The type is checked at once, and
  // the flag means nothing to the regular file that passes.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return SystemFileError(ReadFailure(path), path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return SystemFileError(ReadFailure(path), path, errno);
  if (!S_ISREG(info.st_mode)) {
    return FileError(ReadFailure(path), path, FileTypeReason(info.st_mode), S_ISDIR(info.st_mode) ? EISDIR : 0);
  }
  try {
    return ReadToEnd(path, fd.get(), static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return TooLarge(path, info.st_size);
  } catch (const std::length_error&) {
    return TooLarge(path, info.st_size);
  }
}
