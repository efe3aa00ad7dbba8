#include "catalog/po_library.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// The library's handlers are plain functions without a context argument, and its other settings
// are global too: one call at a time, and the handlers find the running call here.
std::mutex libraryLock;
PoLibraryCall* running = nullptr;

// One line of text: the library's multi-line reports end in a line break and indent their
// continuation lines.
std::string OneLine(const char* text) {
  std::string line;
  bool space = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n' || *p == ' ' || *p == '\t') {
      space = !line.empty();
      continue;
    }
    if (space) line += ' ';
    space = false;
    line += *p;
  }
  return line;
}

std::size_t LineOf(const char* filename, std::size_t lineno) {
  return filename == nullptr || lineno == static_cast<std::size_t>(-1) ? 0 : lineno;
}

void OnProblem(int severity, po_message_t, const char* filename, std::size_t lineno, std::size_t, int,
               const char* text) {
  running->record(severity, LineOf(filename, lineno), text);
}

void OnProblemPair(int severity, po_message_t, const char* filename1, std::size_t lineno1, std::size_t, int,
                   const char* text1, po_message_t, const char* filename2, std::size_t lineno2, std::size_t, int,
                   const char* text2) {
  // The second place is often a message whose line the library keeps to itself; then the first
  // report says enough ("duplicate message definition").
  std::string text = text1;
  if (const std::size_t line2 = LineOf(filename2, lineno2)) {
    ((text += "; ") += OneLine(text2)) += " at line ";
    text += std::to_string(line2);
  }
  running->record(severity, LineOf(filename1, lineno1), text.c_str());
}

// The header asks that a handler not return from a fatal report; gettext's own programs exit there.
// These always return, and the library goes on to free what it holds. A read reports a fatal
// error only for an iconv failure other than a bad or cut-off sequence, which no conversion to
// UTF-8 produces (its closing count of errors counts what the default handlers saw, so never
// ours); a write only when it cannot open its output, which the writer opens first to rule out,
// or cannot close it, after which the library simply returns.
constexpr po_xerror_handler kHandler{OnProblem, OnProblemPair};

Error SystemError(const char* what) {
  const int code = errno;
  return Error{what, std::strerror(code), code};
}
}  // namespace

std::vector<std::string> SplitPoLines(const char* text) {
  std::vector<std::string> lines;
  std::string_view rest(text == nullptr ? "" : text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return lines;
}

std::string JoinPoLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

void PoFileFree::operator()(po_file_t file) const {
  for (const char* const* domain = po_file_domains(file); *domain != nullptr; ++domain) {
    const PoIterator messages(po_message_iterator(file, *domain));
    // Setting it frees the old one, whichever version frees or keeps it on its own.
    while (po_message_t message = po_next_message(messages.get())) po_message_set_msgctxt(message, nullptr);
  }
  po_file_free(file);
}

std::vector<std::string> TakePoCommentLines(const char* joined) {
  constexpr int kLastVersionThatLeaks = 0x0016FF;  // 0.22.x
  std::vector<std::string> lines = SplitPoLines(joined);
  // An empty result is a string constant; any other is the copy made for this call.
  if (libgettextpo_version <= kLastVersionThatLeaks && *joined != '\0') std::free(const_cast<char*>(joined));
  return lines;
}

PoLibraryCall::PoLibraryCall(std::function<void()> onFirstError)
    : lock(libraryLock), onFirstError(std::move(onFirstError)) {
  running = this;
}

PoLibraryCall::~PoLibraryCall() { running = nullptr; }

po_xerror_handler_t PoLibraryCall::handler() const { return &kHandler; }

void PoLibraryCall::record(int severity, std::size_t line, const char* text) {
  if (severity == PO_SEVERITY_WARNING || error) return;
  error = PoProblem{line, OneLine(text)};
  if (onFirstError) onFirstError();
}

Result<MemoryFile> MemoryFile::Create() {
  const int fd = ::memfd_create("verdalune-catalog", MFD_CLOEXEC);
  if (fd < 0) return SystemError("Cannot make room for the catalog in memory");
  return MemoryFile(fd);
}

MemoryFile::~MemoryFile() {
  if (fd >= 0) ::close(fd);
}

std::string MemoryFile::path() const { return "/proc/self/fd/" + std::to_string(fd); }

Status MemoryFile::write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemError("Cannot hold the catalog in memory");
    done += static_cast<std::size_t>(n);
  }
  return {};
}

Result<std::string> MemoryFile::readAll() const {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) return SystemError("Cannot read the catalog back from memory");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemError("Cannot read the catalog back from memory");
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void MemoryFile::truncate() {
  // Failing to cut it off only costs time: the reader then goes on to the real end.
  (void)::ftruncate(fd, 0);
}
