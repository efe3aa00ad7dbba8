#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The file a save's new content is written to: the temporary file beside the target, or a file in
// memory for a target written in place. Writes that follow one another are gathered into few
// system calls; a read sees every write before it. The first failure of the system is kept, and
// every call after it fails too: the save then tells it as a failure to write the target.
class SaveOutput {
public:
  explicit SaveOutput(int fd) : fd(fd) {}
  SaveOutput(const SaveOutput&) = delete;
  SaveOutput& operator=(const SaveOutput&) = delete;

  bool write(uint64_t at, std::span<const uint8_t> bytes);
  bool append(std::span<const uint8_t> bytes) { return write(end, bytes); }
  // Fails on a read past the end as well.
  bool read(uint64_t at, std::span<uint8_t> into);
  bool flush();

  uint64_t size() const { return end; }
  // The errno of the first failure, or 0.
  int error() const { return failure; }
  // Flushed first, for a reader of its own.
  int descriptor() { return flush() ? fd : -1; }

private:
  bool fail(int code);
  bool writeThrough(uint64_t at, std::span<const uint8_t> bytes);

  int fd;
  std::vector<uint8_t> pending;
  uint64_t pendingAt = 0;
  uint64_t end = 0;
  int failure = 0;
};
