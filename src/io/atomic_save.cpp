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
#include <set>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "io/file_error.h"
#include "io/save_journal.h"
#include "io/save_names.h"
#include "io/unique_fd.h"

namespace {
// As many hops as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
// A temporary file untouched for this long, whose process is gone, is left from a killed run. The
// age guards against a process id that means nothing here (another machine or container sharing
// the folder).
constexpr time_t kStaleSeconds = 10 * 60;

std::string WriteFailure(const std::string& path) { return "Unable to write to " + path; }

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

// A link in a sticky folder that anyone may write, owned neither by this user nor by the folder's
// owner, may have been put there to send the save elsewhere: the kernel will not follow it for
// open() when fs.protected_symlinks is set, and a save, which renames, does not follow it either.
bool PlantedLink(const std::string& link, const struct stat& info) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;  // then the save fails on the folder
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0 && info.st_uid != ::geteuid() &&
         info.st_uid != folder.st_uid;
}

// The file at the end of the chain of symbolic links that starts at `path`; `path` itself when it is
// not a link or is not there.
Result<std::string> FollowLinks(const std::string& requested) {
  std::string current = requested;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (PlantedLink(current, info)) {
      return FileError(WriteFailure(requested), current,
                       "Is another user's symbolic link in a shared folder, which is not followed", EACCES);
    }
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

// Only a regular file of ours, with no other name, left alone for a while.
bool IsStale(int folder, const char* name) {
  struct stat info {};
  return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
         info.st_uid == ::geteuid() && info.st_nlink == 1 && std::time(nullptr) - info.st_mtime > kStaleSeconds;
}

// Removes the temporary files that killed saves left in the folder, whatever their targets, but
// for those a journal names (`named`: a run completes them). Best effort: a folder that cannot be
// listed keeps them.
void RemoveStaleTemps(int folder, const std::set<std::string>& named) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing), ::closedir);
  if (!dir) {
    ::close(listing);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::optional<pid_t> writer = TempWriter(entry->d_name);
    if (writer && !ProcessRuns(*writer) && IsStale(folder, entry->d_name)) stale.emplace_back(entry->d_name);
  }
  if (stale.empty()) return;
  std::set<std::string> kept = named;
  AddTempsNamedInJournals(folder, kept);
  for (const std::string& name : stale) {
    if (!kept.contains(name)) ::unlinkat(folder, name.c_str(), 0);
  }
}

// The new content on its way: removed again unless it was renamed into place or a journal took it.
class TempFile {
public:
  TempFile(int folder, std::string name, UniqueFd fd) : folder(folder), name(std::move(name)), fd(std::move(fd)) {}
  TempFile(TempFile&& other) noexcept
      : folder(other.folder), name(std::move(other.name)), fd(std::move(other.fd)),
        owned(std::exchange(other.owned, false)) {}
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile() {
    if (owned) ::unlinkat(folder, name.c_str(), 0);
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
  const std::string& fileName() const { return name; }
  int close() { return fd.close(); }
  // Once the journal names it, the file stays until it is renamed, by this run or the next.
  void release() { owned = false; }

  // Puts the file in the target's place; it is no longer temporary then.
  int renameTo(const std::string& targetName) {
    if (::renameat(folder, name.c_str(), folder, targetName.c_str()) != 0) return errno;
    owned = false;
    return 0;
  }

private:
  int folder;
  std::string name;
  UniqueFd fd;
  bool owned = true;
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

// The folders a save made for its new files: removed again (those still empty) when the save fails
// before its journal takes the files over.
class MadeFolders {
public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() {
    if (kept) return;
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
  }

  // Makes the folders missing on the way to `path`.
  Status makeFor(const std::string& path) {
    std::vector<std::string> missing;
    struct stat info {};
    for (std::string folder = FolderOf(path); ::stat(folder.c_str(), &info) != 0 && errno == ENOENT;
         folder = FolderOf(folder)) {
      missing.push_back(folder);
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
      if (::mkdir(folder->c_str(), 0777) == 0) {
        made.push_back(*folder);
      } else if (errno != EEXIST) {
        return SystemFileError(WriteFailure(path), *folder, errno);
      }
    }
    return {};
  }

  void keep() { kept = true; }

private:
  std::vector<std::string> made;
  bool kept = false;
};

// Every file complete in a temporary file beside its target, or in memory to be written in place
// later; on failure the temporary files made so far are removed and no target has changed. Each
// folder is rid of the temporary files of killed saves when it is first met, but for those a
// journal names (`named`, and any in the folder's own journals).
Status PrepareAll(std::span<const PendingSave> files, Folders& folders, const std::set<std::string>& named,
                  MadeFolders& made, std::vector<Prepared>& prepared, std::vector<InPlace>& inPlace) {
  std::set<int> cleaned;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PendingSave& file = files[i];
    if (file.makeFolders) {
      if (Status madeFolders = made.makeFor(file.path); !madeFolders) return madeFolders;
    }
    Result<SaveTarget> target = Inspect(file.path, folders);
    if (!target) return target.error();
    if (cleaned.insert(target->folder).second) RemoveStaleTemps(target->folder, named);
    std::optional<TempFile> temp;
    if (!target->existing || S_ISREG(target->existing->st_mode)) {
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

// The journal names each target by its folder's real path, which a later run finds from anywhere.
Result<std::vector<JournalEntry>> JournalEntries(std::span<const PendingSave> files,
                                                 const std::vector<Prepared>& prepared) {
  std::vector<JournalEntry> entries;
  std::map<int, std::string> realFolders;
  for (const Prepared& each : prepared) {
    auto real = realFolders.find(each.target.folder);
    if (real == realFolders.end()) {
      std::array<char, PATH_MAX> path{};
      if (::realpath(FolderOf(each.target.path).c_str(), path.data()) == nullptr) {
        return SystemFileError(WriteFailure(files[each.index].path), FolderOf(each.target.path), errno);
      }
      real = realFolders.emplace(each.target.folder, path.data()).first;
    }
    entries.push_back({InFolder(real->second, each.target.name), each.temp.fileName()});
  }
  return entries;
}

// A save stopped by the test hook at one of its steps.
Error Stopped(const std::string& requested, int code) { return SystemFileError(WriteFailure(requested), requested, code); }

// Once the journal is written, a failure leaves the rest of the save to the next run.
Error LeftToJournal(Error error, const std::optional<SaveJournal>& journal) {
  if (journal) error.detail += "; the next open or save completes it from " + journal->path();
  return error;
}

// Renames each new content over its target once all are on the disk, several of them under a
// journal. Nothing here allocates on the way once the first target is replaced: running out of
// memory then would tell of a failure after the fact.
Status PutInPlace(std::span<const PendingSave> files, std::vector<Prepared>& prepared,
                  const std::string& journalFolder, MadeFolders& made) {
  const std::string& first = files[prepared.front().index].path;
  Result<std::vector<int>> fileSystems = OnePerFileSystem(files, prepared);
  if (!fileSystems) return fileSystems.error();
  if (prepared.size() > 1) {  // a file saved alone was flushed as it was filled
    for (const int folder : *fileSystems) {
      if (::syncfs(folder) != 0) return TargetError(first, prepared.front().target, errno);
    }
  }
  if (const int code = ReachSaveStep("flushed")) return Stopped(first, code);
  std::optional<SaveJournal> journal;
  if (prepared.size() > 1) {  // one rename is one step already
    Result<std::vector<JournalEntry>> entries = JournalEntries(files, prepared);
    if (!entries) return entries.error();
    // A game on a medium that takes no new file may still be written elsewhere: its journal then
    // goes beside the first target, where the saves into that folder find it.
    const std::string targetFolder = FolderOf(prepared.front().target.path);
    Result<SaveJournal> written =
        SaveJournal::Write(journalFolder.empty() ? targetFolder : journalFolder, *entries, WriteFailure(first));
    if (!written && !journalFolder.empty() &&
        (FolderRefusesNewFiles(written.error().code) || written.error().code == EROFS)) {
      written = SaveJournal::Write(targetFolder, *entries, WriteFailure(first));
    }
    if (!written) return written.error();
    journal.emplace(std::move(written).value());
    for (Prepared& each : prepared) each.temp.release();
    made.keep();
    if (const int code = ReachSaveStep("journaled")) return LeftToJournal(Stopped(first, code), journal);
  }
  for (Prepared& each : prepared) {
    if (const int error = each.temp.renameTo(each.target.name)) {
      return LeftToJournal(TargetError(files[each.index].path, each.target, error), journal);
    }
    if (const int code = ReachSaveStep("renamed")) return LeftToJournal(Stopped(first, code), journal);
  }
  // The renames reach the disk with their folders. The files are in place by now whatever this
  // says, and file systems that cannot flush a folder refuse, so the answer changes nothing.
  for (const int folder : *fileSystems) (void)(prepared.size() == 1 ? ::fsync(folder) : ::syncfs(folder));
  if (const int code = ReachSaveStep("placed")) return LeftToJournal(Stopped(first, code), journal);
  if (journal) journal->remove();
  if (const int code = ReachSaveStep("finished")) return Stopped(first, code);
  return {};
}
}  // namespace

Result<std::vector<SaveMode>> SaveFiles(std::span<const PendingSave> files, const std::string& journalFolder) {
  MadeFolders made;   // outlives the temporary files, which must go before their folders can
  Folders folders;    // outlives every target and temporary file that uses them
  std::set<std::string> named;  // temporary files a journal of the game's folder will complete
  if (!journalFolder.empty()) {
    if (const UniqueFd folder = OpenFolder(journalFolder)) AddTempsNamedInJournals(folder.get(), named);
  }
  std::vector<SaveMode> modes(files.size(), SaveMode::Replaced);
  std::vector<Prepared> prepared;
  std::vector<InPlace> inPlace;
  if (Status ready = PrepareAll(files, folders, named, made, prepared, inPlace); !ready) return ready.error();
  if (const int code = ReachSaveStep("prepared"); code && !files.empty()) return Stopped(files.front().path, code);
  if (!prepared.empty()) {
    if (Status placed = PutInPlace(files, prepared, journalFolder, made); !placed) return placed.error();
  }
  made.keep();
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
