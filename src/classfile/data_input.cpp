#include "classfile/data_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "classfile/report.h"

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (ok && done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

DataInput::DataInput(const std::string& path) {
  opened = ReadWholeFile(path, owned);
  view = owned;
}

DataInput::DataInput(std::span<const uint8_t> bytes) : view(bytes), opened(true) {}

bool DataInput::require(std::size_t n) {
  if (!exhausted && n <= remaining()) return true;
  // Report once: the first short read ends the load.
  if (!exhausted) Report(std::string(messages::UnexpectedEnd));
  exhausted = true;
  return false;
}

bool DataInput::readU1(uint8_t& value) {
  if (!require(1)) return false;
  value = view[position++];
  return true;
}

bool DataInput::readU2(uint16_t& value) {
  if (!require(2)) return false;
  value = static_cast<uint16_t>(view[position] << 8 | view[position + 1]);
  position += 2;
  return true;
}

bool DataInput::readU4(uint32_t& value) {
  if (!require(4)) return false;
  value = uint32_t{view[position]} << 24 | uint32_t{view[position + 1]} << 16 | uint32_t{view[position + 2]} << 8 |
          uint32_t{view[position + 3]};
  position += 4;
  return true;
}

bool DataInput::readBytes(std::vector<uint8_t>& out, std::size_t n) {
  if (!require(n)) return false;
  out.insert(out.end(), view.begin() + static_cast<std::ptrdiff_t>(position),
             view.begin() + static_cast<std::ptrdiff_t>(position + n));
  position += n;
  return true;
}
