#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Replaces a file only once its new content is complete and on disk: the bytes go to a temporary
// file beside the target, which is then renamed over it. The target keeps its permissions; a new
// file gets the usual ones (0666 less the umask). Until commit succeeds the target is untouched.
class AtomicFile {
public:
  // Creates the temporary file at once, so that a target that cannot be written is known early.
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool isOpen() const { return fd >= 0; }
  const std::string& targetPath() const { return target; }

  // Writes, flushes and renames. Returns the reason ("Unable to write to <path>: <why>") on
  // failure, having removed the temporary file; the target is then as it was.
  std::optional<std::string> commit(std::span<const uint8_t> bytes);

private:
  std::string failure(const char* why) const;
  void discard();

  std::string target;
  std::string tempPath;
  int fd = -1;
  std::string openError;
};
