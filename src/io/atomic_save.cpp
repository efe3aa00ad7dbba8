#include "io/atomic_save.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "io/file_error.h"
#include "io/unique_fd.h"

namespace {
// As many hops as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
constexpr std::string_view kTempPrefix = ".verdalune-";
// A temporary file untouched for this long, whose process is gone, is left from a killed run. The
// age guards against a process id that means nothing here (another machine or container sharing
// the folder).
constexpr time_t kStaleSeconds = 10 * 60;

std::string WriteFailure(const std::string& path) { return "Unable to write to " + path; }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }  // npos + 1 is 0

// Where a save really goes, and what stands there now.
struct SaveTarget {
  std::string path;  // after the symbolic links
  std::string name;  // within the folder
  int folder = -1;   // held open by the Folders of the save

  std::optional<struct stat> existing;
};

// The system refused something about the target itself.
Error TargetError(const std::string& requested, const SaveTarget& target, int code) {
  return SystemFileError(WriteFailure(requested), target.path, code);
}

// The file at the end of the chain of symbolic links that starts at `path`; `path` itself when it is
// not a link or is not there.
Result<std::string> FollowLinks(const std::string& requested) {
  std::string current = requested;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::array<char, PATH_MAX> link{};
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return SystemFileError(WriteFailure(requested), current, errno);
    if (static_cast<std::size_t>(n) == link.size()) {
      return SystemFileError(WriteFailure(requested), current, ENAMETOOLONG);
    }
    const std::string target(link.data(), static_cast<std::size_t>(n));
    const std::string folder = FolderOf(current);
    current = (!target.empty() && target.front() == '/') || folder == "." ? target : folder + "/" + target;
  }
  return SystemFileError(WriteFailure(requested), requested, ELOOP);
}

// A folder that may be written but not listed can still be used through a path-only descriptor;
// it is then neither flushed nor searched for old temporary files.
UniqueFd OpenFolder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd && errno == EACCES) fd = UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return fd;
}

// The folders of the targets saved together, each opened once: a game's side files would
// otherwise hold a descriptor each until they are all in place.
class Folders {
public:
  // The folder's descriptor, or -1 with errno set.
  int open(const std::string& folder) {
    const auto found = opened.find(folder);
    if (found != opened.end()) return found->second.get();
    UniqueFd fd = OpenFolder(folder);
    if (!fd) return -1;
    return opened.emplace(folder, std::move(fd)).first->second.get();
  }

private:
  std::map<std::string, UniqueFd> opened;
};

// Refuses what is never saved over: a folder, a read-only file (whose missing write bits do not
// stop root, so they are looked at themselves), a file this process may not write, and any kind
// of file but a regular one, a named pipe and a character device.
Status CheckExisting(const std::string& requested, const SaveTarget& target) {
  const mode_t mode = target.existing->st_mode;
  if (S_ISREG(mode)) {
    if ((mode & 0222) == 0) return FileError(WriteFailure(requested), target.path, "The file is read-only", EACCES);
    if (::faccessat(target.folder, target.name.c_str(), W_OK, AT_EACCESS) != 0) {
      return TargetError(requested, target, errno);
    }
    return {};
  }
  if (S_ISFIFO(mode) || S_ISCHR(mode)) return {};
  return FileError(WriteFailure(requested), target.path, FileTypeReason(mode), S_ISDIR(mode) ? EISDIR : 0);
}

Result<SaveTarget> Inspect(const std::string& requested, Folders& folders) {
  Result<std::string> resolved = FollowLinks(requested);
  if (!resolved) return resolved.error();
  SaveTarget target;
  target.path = std::move(resolved).value();
  target.name = NameOf(target.path);
  if (target.name.empty() || target.name == "." || target.name == "..") {
    return FileError(WriteFailure(requested), target.path, "Names a folder, not a file", EISDIR);
  }
  const std::string folder = FolderOf(target.path);
  target.folder = folders.open(folder);
  if (target.folder < 0) return SystemFileError(WriteFailure(requested), folder, errno);
  struct stat info {};
  if (::fstatat(target.folder, target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    target.existing = info;
    if (Status usable = CheckExisting(requested, target); !usable) return usable.error();
  } else if (errno != ENOENT) {
    return TargetError(requested, target, errno);
  }
  return target;
}

// Loops over short writes and interruptions; 0, or the errno of the write that failed.
int WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

// ---- Temporary files ----

// Part of every temporary name for one target, so that a later save finds the ones left for it.
std::string TargetTag(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  std::array<char, 9> hex{};
  std::snprintf(hex.data(), hex.size(), "%08x", hash);
  return std::string(kTempPrefix) + hex.data() + "-";
}

// The digits at the front of `text`, taken off it; nothing unless 1 to 9 of them, no leading zero.
std::optional<long> TakeNumber(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 9 || (digits > 1 && text[0] == '0')) return std::nullopt;
  const long value = std::stol(std::string(text.substr(0, digits)));
  text.remove_prefix(digits);
  return value;
}

// The process that wrote the temporary file `name` for the target tagged `tag`; nothing when the
// name is not exactly one this code makes.
std::optional<pid_t> TempWriter(std::string_view name, std::string_view tag) {
  if (!name.starts_with(tag)) return std::nullopt;
  name.remove_prefix(tag.size());
  const std::optional<long> pid = TakeNumber(name);
  if (!pid || !name.starts_with('-')) return std::nullopt;
  name.remove_prefix(1);
  if (!TakeNumber(name) || !name.empty()) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

bool ProcessRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

// Only a regular file of ours, with no other name, left alone for a while.
bool IsStale(int folder, const char* name) {
  struct stat info {};
  return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
         info.st_uid == ::geteuid() && info.st_nlink == 1 && std::time(nullptr) - info.st_mtime > kStaleSeconds;
}

// Removes the temporary files that killed saves of the same target left behind. Best effort: a
// folder that cannot be listed keeps them.
void RemoveStaleTemps(const SaveTarget& target) {
  const std::string tag = TargetTag(target.name);
  const int listing = ::openat(target.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing), ::closedir);
  if (!dir) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::optional<pid_t> writer = TempWriter(entry->d_name, tag);
    if (writer && !ProcessRuns(*writer) && IsStale(target.folder, entry->d_name)) {
      ::unlinkat(target.folder, entry->d_name, 0);
    }
  }
}

// The new content on its way: removed again unless it was renamed into place.
class TempFile {
public:
  TempFile(int folder, std::string name, UniqueFd fd) : folder(folder), name(std::move(name)), fd(std::move(fd)) {}
  TempFile(TempFile&& other) noexcept
      : folder(other.folder), name(std::exchange(other.name, {})), fd(std::move(other.fd)) {}
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile() {
    if (!name.empty()) ::unlinkat(folder, name.c_str(), 0);
  }

  // Created with 0666 for the kernel to take the umask off, as for any new file.
  static Result<TempFile> create(const std::string& requested, const SaveTarget& target) {
    static std::atomic<unsigned> serial{0};
    const std::string stem = TargetTag(target.name) + std::to_string(::getpid()) + "-";
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      std::string name = stem + std::to_string(serial++ % 1000000000u);
      UniqueFd fd(
          ::openat(target.folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
      if (fd) return TempFile(target.folder, std::move(name), std::move(fd));
      error = errno;
    }
    return SystemFileError(WriteFailure(requested), FolderOf(target.path), error);
  }

  int descriptor() const { return fd.get(); }
  int close() { return fd.close(); }

  // Puts the file in the target's place; it is no longer temporary then.
  int renameTo(const std::string& targetName) {
    if (::renameat(folder, name.c_str(), folder, targetName.c_str()) != 0) return errno;
    name.clear();
    return 0;
  }

private:
  int folder;
  std::string name;
  UniqueFd fd;
};

// Owner and group first, as changing them may clear the set-id bits of the mode. Only root may
// give a file away; anyone may give it one of their groups; neither is an error when refused.
int KeepOwnerAndMode(int fd, const struct stat& existing) {
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 && (errno == EPERM || errno == EINVAL)) {
    (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
  }
  return ::fchmod(fd, existing.st_mode & 07777) == 0 ? 0 : errno;
}

// The new content of one target, complete in its temporary file until it is put in place.
struct Prepared {
  std::size_t index;  // of its file among those saved together
  SaveTarget target;
  TempFile temp;
};

// Makes the file's content in `fd`; the system's refusal there is a failure to write the target.
Status Produce(const PendingSave& file, const SaveTarget& target, int fd) {
  SaveOutput out(fd);
  Status made;
  if (file.write) {
    made = file.write(out);
  } else {
    out.append(file.bytes);
  }
  out.flush();
  if (out.error() != 0) return TargetError(file.path, target, out.error());
  return made;
}

// Fills a new file in the target's folder and closes it; it is renamed over the target later. A
// file saved alone is flushed to the disk here; files saved together are flushed all at once.
Status Fill(const PendingSave& file, const SaveTarget& target, TempFile& temp, bool flush) {
  // Before the content goes in, so that it is never readable by more people than the target is.
  if (const int error = target.existing ? KeepOwnerAndMode(temp.descriptor(), *target.existing) : 0) {
    return TargetError(file.path, target, error);
  }
  if (Status made = Produce(file, target, temp.descriptor()); !made) return made;
  if ((flush && ::fsync(temp.descriptor()) != 0) || temp.close() != 0) return TargetError(file.path, target, errno);
  return {};
}

// ---- Writing in place ----

// Writing to a pipe whose reader has gone raises SIGPIPE, which ends the process by default; the
// write should fail with EPIPE instead. The signal is blocked for this thread only, and one that
// the write raised is taken back before the thread's mask is restored.
class PipeSignalBlock {
public:
  PipeSignalBlock() {
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    blocked = pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous) == 0;
  }
  ~PipeSignalBlock() {
    if (!blocked) return;
    const int savedErrno = errno;
    const timespec noWait{};
    if (!pendingBefore) {
      while (sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = savedErrno;
  }
  PipeSignalBlock(const PipeSignalBlock&) = delete;
  PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

private:
  sigset_t pipeOnly{};
  sigset_t previous{};
  bool pendingBefore = false;
  bool blocked = false;
};

// Opens the target itself for writing, provided it is still the kind of file it was when inspected.
// Non-blocking at first: a named pipe without a reader refuses at once instead of waiting for one.
Result<UniqueFd> OpenInPlace(const std::string& requested, const SaveTarget& target) {
  const mode_t kind = target.existing->st_mode & S_IFMT;
  UniqueFd fd(
      ::openat(target.folder, target.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
  if (!fd && errno == ENXIO && kind == S_IFIFO) {
    return FileError(WriteFailure(requested), target.path, "No program is reading from this named pipe", ENXIO);
  }
  if (!fd) return TargetError(requested, target, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return TargetError(requested, target, errno);
  if ((info.st_mode & S_IFMT) != kind) {
    return FileError(WriteFailure(requested), target.path, "Was replaced by another kind of file while saving");
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return TargetError(requested, target, errno);
  }
  return fd;
}

// The content made for a target written in place, in a file in memory until it goes there.
struct MadeContent {
  UniqueFd fd;
  off_t size = 0;
};

Result<MadeContent> MakeInMemory(const PendingSave& file, const SaveTarget& target) {
  MadeContent content{UniqueFd(::memfd_create("verdalune-save", MFD_CLOEXEC)), 0};
  if (!content.fd) return TargetError(file.path, target, errno);
  if (Status made = Produce(file, target, content.fd.get()); !made) return made.error();
  struct stat info {};
  if (::fstat(content.fd.get(), &info) != 0) return TargetError(file.path, target, errno);
  content.size = info.st_size;
  return content;
}

// Copies the made content to `to`; 0, or the errno of the read or write that failed.
int CopyContent(const MadeContent& content, int to) {
  std::vector<uint8_t> buffer(std::min<off_t>(content.size, off_t{1} << 16));
  for (off_t at = 0; at < content.size;) {
    const ssize_t n = ::pread(content.fd.get(), buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    if (const int error = WriteAll(to, {buffer.data(), static_cast<std::size_t>(n)})) return error;
    at += n;
  }
  return 0;
}

// A named pipe or a device takes the bytes as they come; there is nothing to truncate or flush.
Result<SaveMode> WriteToStream(const std::string& requested, const SaveTarget& target, const MadeContent& content) {
  Result<UniqueFd> fd = OpenInPlace(requested, target);
  if (!fd) return fd.error();
  int error = 0;
  {
    const PipeSignalBlock block;
    error = CopyContent(content, fd->get());
  }
  if (error == 0 && fd->close() != 0) error = errno;
  if (error != 0) return TargetError(requested, target, error);
  return SaveMode::WrittenInPlace;
}

// The fallback for a folder that takes no new file: the content is complete in memory, the space
// for it is reserved first where the file system can, and only then is the old content overwritten.
Result<SaveMode> OverwriteInPlace(const std::string& requested, const SaveTarget& target, const MadeContent& content) {
  Result<UniqueFd> fd = OpenInPlace(requested, target);
  if (!fd) return fd.error();
  if (content.size > 0 && ::fallocate(fd->get(), 0, 0, content.size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
    return TargetError(requested, target, errno);
  }
  if (const int error = CopyContent(content, fd->get())) return TargetError(requested, target, error);
  if (::ftruncate(fd->get(), content.size) != 0 || ::fsync(fd->get()) != 0 || fd->close() != 0) {
    return TargetError(requested, target, errno);
  }
  return SaveMode::WrittenInPlace;
}

// The folder refused a new file because of permissions, not because of space or a fault.
bool FolderRefusesNewFiles(int code) { return code == EACCES || code == EPERM; }

// A target that is not replaced but written itself, once the replaced ones are in place.
struct InPlace {
  std::size_t index;
  SaveTarget target;
  MadeContent content;
};

// Every file complete in a temporary file beside its target, or in memory to be written in place
// later; on failure the temporary files made so far are removed and no target has changed.
Status PrepareAll(std::span<const PendingSave> files, Folders& folders, std::vector<Prepared>& prepared,
                  std::vector<InPlace>& inPlace) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PendingSave& file = files[i];
    Result<SaveTarget> target = Inspect(file.path, folders);
    if (!target) return target.error();
    std::optional<TempFile> temp;
    if (!target->existing || S_ISREG(target->existing->st_mode)) {
      RemoveStaleTemps(*target);
      Result<TempFile> created = TempFile::create(file.path, *target);
      const bool refused = !created && target->existing && FolderRefusesNewFiles(created.error().code);
      if (!created && !refused) return created.error();
      if (created) temp.emplace(std::move(created).value());
    }
    if (!temp) {
      Result<MadeContent> content = MakeInMemory(file, *target);
      if (!content) return content.error();
      inPlace.push_back({i, std::move(target).value(), std::move(content).value()});
      continue;
    }
    if (Status filled = Fill(file, *target, *temp, files.size() == 1); !filled) return filled.error();
    prepared.push_back({i, std::move(target).value(), std::move(*temp)});
  }
  return {};
}

// A folder on each file system that holds one of the targets: flushing those flushes all the
// files at once, one journal commit in place of one per file.
Result<std::vector<int>> OnePerFileSystem(std::span<const PendingSave> files, const std::vector<Prepared>& prepared) {
  std::vector<int> folders;
  std::vector<dev_t> devices;
  for (const Prepared& each : prepared) {
    struct stat info {};
    if (::fstat(each.target.folder, &info) != 0) return TargetError(files[each.index].path, each.target, errno);
    if (std::find(devices.begin(), devices.end(), info.st_dev) != devices.end()) continue;
    devices.push_back(info.st_dev);
    folders.push_back(each.target.folder);
  }
  return folders;
}

// Renames each new content over its target once all are on the disk. Nothing here allocates once
// the first target is replaced: running out of memory then would tell of a failure after the fact.
Status PutInPlace(std::span<const PendingSave> files, std::vector<Prepared>& prepared) {
  Result<std::vector<int>> fileSystems = OnePerFileSystem(files, prepared);
  if (!fileSystems) return fileSystems.error();
  if (prepared.size() > 1) {  // a file saved alone was flushed as it was filled
    for (const int folder : *fileSystems) {
      if (::syncfs(folder) != 0) return TargetError(files[prepared.front().index].path, prepared.front().target, errno);
    }
  }
  for (Prepared& each : prepared) {
    if (const int error = each.temp.renameTo(each.target.name)) {
      return TargetError(files[each.index].path, each.target, error);
    }
  }
  // The renames reach the disk with their folders. The files are in place by now whatever this
  // says, and file systems that cannot flush a folder refuse, so the answer changes nothing.
  for (const int folder : *fileSystems) (void)(prepared.size() == 1 ? ::fsync(folder) : ::syncfs(folder));
  return {};
}
}  // namespace

Result<std::vector<SaveMode>> SaveFiles(std::span<const PendingSave> files) {
  Folders folders;  // outlives every target and temporary file that uses them
  std::vector<SaveMode> modes(files.size(), SaveMode::Replaced);
  std::vector<Prepared> prepared;
  std::vector<InPlace> inPlace;
  if (Status ready = PrepareAll(files, folders, prepared, inPlace); !ready) return ready.error();
  if (!prepared.empty()) {
    if (Status placed = PutInPlace(files, prepared); !placed) return placed.error();
  }
  for (const InPlace& each : inPlace) {
    const PendingSave& file = files[each.index];
    Result<SaveMode> written = S_ISREG(each.target.existing->st_mode)
                                   ? OverwriteInPlace(file.path, each.target, each.content)
                                   : WriteToStream(file.path, each.target, each.content);
    if (!written) return written.error();
    modes[each.index] = *written;
  }
  return modes;
}

Result<SaveMode> SaveFile(const std::string& path, std::span<const uint8_t> bytes) {
  const PendingSave file{path, bytes};
  Result<std::vector<SaveMode>> saved = SaveFiles({&file, 1});
  if (!saved) return saved.error();
  return saved->front();
}

Status CheckSaveTarget(const std::string& path) {
  Folders folders;
  Result<SaveTarget> target = Inspect(path, folders);
  if (!target) return target.error();
  return {};
}
