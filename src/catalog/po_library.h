#pragma once

#include <gettext-po.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

// The seams to gettext's libgettextpo, which keeps its error handlers and limits in global
// variables and reads and writes only named files.

// Frees the file and everything in it. The library's own po_file_free leaves every message's
// msgctxt behind (gettext 0.21 at least), which this releases first.
struct PoFileFree {
  void operator()(po_file_t file) const;
};
using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileFree>;

struct PoIteratorFree {
  void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using PoIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, PoIteratorFree>;

// A string that libgettextpo allocated for the caller.
struct CFree {
  void operator()(char* text) const { std::free(text); }
};
using PoString = std::unique_ptr<char, CFree>;

// Lines of a multi-line string from the library, each without its line break.
std::vector<std::string> SplitPoLines(const char* text);
// The opposite: each line followed by a line break.
std::string JoinPoLines(const std::vector<std::string>& lines);

// The lines of a message's comments (po_message_comments, po_message_extracted_comments), each
// without its line break. Up to gettext 0.22 at least these calls hand out a fresh copy that the
// library never frees (its source says "FIXME: memory leak"); it is freed here on the versions
// known to do so, and left alone on any later one, which may have mended it.
std::vector<std::string> TakePoCommentLines(const char* joined);

// What the library reported first; later reports are usually consequences of it.
struct PoProblem {
  std::size_t line = 0;  // 0 when the report names no line
  std::string text;
};

// One call into the library at a time, with handlers that record what it reports and never end
// the process. `onFirstError` runs once, when the first error (not warning) arrives.
class PoLibraryCall {
public:
  explicit PoLibraryCall(std::function<void()> onFirstError = {});
  ~PoLibraryCall();
  PoLibraryCall(const PoLibraryCall&) = delete;
  PoLibraryCall& operator=(const PoLibraryCall&) = delete;

  po_xerror_handler_t handler() const;
  const std::optional<PoProblem>& firstError() const { return error; }

  void record(int severity, std::size_t line, const char* text);

private:
  std::unique_lock<std::mutex> lock;
  std::function<void()> onFirstError;
  std::optional<PoProblem> error;
};

// A file that lives in memory only, under a name the library can open.
class MemoryFile {
public:
  static Result<MemoryFile> Create();
  MemoryFile(MemoryFile&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  MemoryFile& operator=(MemoryFile&&) = delete;
  ~MemoryFile();

  std::string path() const;
  Status write(std::string_view bytes);
  Result<std::string> readAll() const;
  // Cuts the file off, so that a reader still busy with it meets its end.
  void truncate();

private:
  explicit MemoryFile(int fd) : fd(fd) {}
  int fd;
};
