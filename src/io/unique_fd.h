#pragma once

#include <unistd.h>
#include <utility>

// An open file descriptor, closed when it goes.
class UniqueFd {
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd(fd) {}
  ~UniqueFd() {
    if (fd >= 0) ::close(fd);
  }
  UniqueFd(UniqueFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    UniqueFd(std::move(other)).swap(*this);
    return *this;
  }

  int get() const { return fd; }
  explicit operator bool() const { return fd >= 0; }
  void swap(UniqueFd& other) noexcept { std::swap(fd, other.fd); }

  // Closes now and returns the system's answer (0, else -1 with errno): for a written file a
  // failed close can mean bytes that never reached the disk.
  int close() { return ::close(std::exchange(fd, -1)); }

private:
  int fd = -1;
};
