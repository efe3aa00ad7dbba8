#include "io/whole_file.h"

#include <algorithm>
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

// "64 MiB" for a limit in whole mebibytes, else the bytes.
std::string SizeText(uint64_t bytes) {
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

Error OverLimit(const std::string& path, uint64_t size, uint64_t limit) {
  return FileError(ReadFailure(path), path,
                   "Is larger than the " + SizeText(limit) + " such a file may have (" + std::to_string(size) +
                       " bytes or more), so it was not read");
}

// Reads up to the end of the file: the size known beforehand is only a hint, as a file may grow
// while it is read and some report no size at all.
Result<std::vector<uint8_t>> ReadToEnd(const std::string& path, int fd, std::size_t expected, uint64_t limit) {
  std::vector<uint8_t> bytes;
  bytes.reserve(expected + 1);  // the extra byte sees the end in the first pass
  PreferHugePages(bytes.data(), bytes.capacity());
  bytes.resize(expected + 1);
  std::size_t done = 0;
  for (;;) {
    if (done > limit) return OverLimit(path, done, limit);
    if (done == bytes.size()) bytes.resize(std::min<uint64_t>(bytes.size() * 2, limit + 1));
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

Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t limit) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer. The type is checked at once, and
  // the flag means nothing to the regular file that passes.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return SystemFileError(ReadFailure(path), path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return SystemFileError(ReadFailure(path), path, errno);
  if (!S_ISREG(info.st_mode)) {
    return FileError(ReadFailure(path), path, FileTypeReason(info.st_mode), S_ISDIR(info.st_mode) ? EISDIR : 0);
  }
  if (static_cast<uint64_t>(info.st_size) > limit) return OverLimit(path, static_cast<uint64_t>(info.st_size), limit);
  try {
    return ReadToEnd(path, fd.get(), static_cast<std::size_t>(info.st_size), limit);
  } catch (const std::bad_alloc&) {
    return TooLarge(path, info.st_size);
  } catch (const std::length_error&) {
    return TooLarge(path, info.st_size);
  }
}
