#include "io/save_output.h"

#include <cerrno>
#include <unistd.h>

namespace {
// Large enough that a jar of megabytes goes out in a few hundred writes, small beside the jar.
constexpr std::size_t kPendingLimit = std::size_t{256} << 10;
}  // namespace

bool SaveOutput::fail(int code) {
  if (failure == 0) failure = code;
  return false;
}

bool SaveOutput::writeThrough(uint64_t at, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) return fail(EIO);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    at += static_cast<uint64_t>(n);
  }
  return true;
}

bool SaveOutput::flush() {
  if (failure != 0) return false;
  const bool written = writeThrough(pendingAt, pending);
  pending.clear();
  return written;
}

bool SaveOutput::write(uint64_t at, std::span<const uint8_t> bytes) {
  if (failure != 0) return false;
  if (bytes.empty()) return true;  // nothing to put anywhere: the size stays
  // A write elsewhere, such as a header filled in after its data, sends what is gathered first.
  const bool follows = at == pendingAt + pending.size() && pending.size() + bytes.size() <= kPendingLimit;
  if (!pending.empty() && !follows && !flush()) return false;
  if (at + bytes.size() > end) end = at + bytes.size();
  if (bytes.size() >= kPendingLimit) return writeThrough(at, bytes);
  if (pending.empty()) {
    pending.reserve(kPendingLimit);
    pendingAt = at;
  }
  pending.insert(pending.end(), bytes.begin(), bytes.end());
  return true;
}

bool SaveOutput::read(uint64_t at, std::span<uint8_t> into) {
  if (!flush()) return false;
  while (!into.empty()) {
    const ssize_t n = ::pread(fd, into.data(), into.size(), static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) return false;  // past the end: the caller's mistake, not the system's
    into = into.subspan(static_cast<std::size_t>(n));
    at += static_cast<uint64_t>(n);
  }
  return true;
}
