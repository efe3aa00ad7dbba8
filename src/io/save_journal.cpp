#include "io/save_journal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "io/file_error.h"
#include "io/save_names.h"

namespace {
constexpr std::string_view kHeader = "VERDALUNE SAVE JOURNAL 2\n";
// Absolute targets and no folder: still read, and honoured for files inside the folder it is in.
constexpr std::string_view kFirstHeader = "VERDALUNE SAVE JOURNAL 1\n";
constexpr std::string_view kTrailer = "END ";
// Far above the journal of a game of tens of thousands of side files; a larger one is not ours.
constexpr off_t kMaxJournalSize = off_t{64} << 20;

SaveStepHook& Hook() {
  static SaveStepHook hook;
  return hook;
}

uint64_t Checksum(std::span<const uint8_t> bytes) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

void Append(std::vector<uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// "<length>:<bytes>\n", so that a name may hold any byte, a line break too.
void AppendField(std::vector<uint8_t>& out, const std::string& field) {
  Append(out, std::to_string(field.size()) + ":");
  Append(out, field);
  out.push_back('\n');
}

// Reads the journal's text from the front of `rest`, taking off what it read.
class JournalReader {
public:
  explicit JournalReader(std::span<const uint8_t> bytes) : all(bytes), rest(bytes) {}

  bool take(std::string_view text) {
    if (rest.size() < text.size() || !std::equal(text.begin(), text.end(), rest.begin())) return false;
    rest = rest.subspan(text.size());
    return true;
  }

  std::optional<uint64_t> number(std::size_t maxDigits) {
    std::size_t digits = 0;
    uint64_t value = 0;
    while (digits < rest.size() && digits <= maxDigits && rest[digits] >= '0' && rest[digits] <= '9') {
      value = value * 10 + (rest[digits++] - '0');
    }
    if (digits == 0 || digits > maxDigits || (digits > 1 && rest[0] == '0')) return std::nullopt;
    rest = rest.subspan(digits);
    return value;
  }

  std::optional<std::string> field() {
    const std::optional<uint64_t> size = number(4);  // PATH_MAX has four digits
    if (!size || *size > PATH_MAX || !take(":") || rest.size() < *size + 1 || rest[*size] != '\n') return std::nullopt;
    std::string text(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(*size));
    rest = rest.subspan(*size + 1);
    return text;
  }

  // The bytes read so far, which the trailer's checksum covers.
  std::span<const uint8_t> read() const { return all.first(all.size() - rest.size()); }
  bool atEnd() const { return rest.empty(); }

private:
  std::span<const uint8_t> all;
  std::span<const uint8_t> rest;
};

std::string Hex(uint64_t value) {
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(value));
  return hex.data();
}

// Absolute, each part a name: no "", "." or "..", no NUL, no slash at the end.
bool IsNormalAbsolute(const std::string& path) {
  if (path.size() < 2 || path.front() != '/' || path.find('\0') != std::string::npos) return false;
  for (std::size_t start = 1; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Relative, going down only: each part a name.
bool IsNormalRelative(const std::string& path) { return !path.starts_with('/') && IsNormalAbsolute("/" + path); }

// Whether the normal absolute `path` names something below the folder `folder`.
bool IsInside(const std::string& path, const std::string& folder) {
  return folder == "/" ? path.size() > 1 : path.size() > folder.size() + 1 && path.starts_with(folder + "/");
}

// "<device>:<inode>".
std::string FolderIdentity(const JournalFolder& folder) {
  return std::to_string(folder.device) + ":" + std::to_string(folder.inode);
}

std::optional<JournalFolder> ReadFolder(std::optional<std::string> path, const std::optional<std::string>& identity) {
  if (!path || !identity) return std::nullopt;
  JournalReader reader(std::span(reinterpret_cast<const uint8_t*>(identity->data()), identity->size()));
  const std::optional<uint64_t> device = reader.number(20);
  const std::optional<uint64_t> inode = device && reader.take(":") ? reader.number(20) : std::nullopt;
  if (!inode || !reader.atEnd()) return std::nullopt;
  JournalFolder folder{std::move(*path), *device, *inode};
  if (FolderIdentity(folder) != *identity) return std::nullopt;  // a number past 64 bits
  return folder;
}

// The folder open as `folder`, known by the real path of `path`.
Result<JournalFolder> IdentifyFolder(int folder, const std::string& path) {
  std::array<char, PATH_MAX> real{};
  if (::realpath(path.c_str(), real.data()) == nullptr) return SystemFileError("", path, errno);
  struct stat info {};
  if (::fstat(folder, &info) != 0) return SystemFileError("", path, errno);
  return JournalFolder{real.data(), static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// A regular file of this user with no other name: what our saves make and nobody else may have put there.
std::optional<std::string> NotOurs(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return FileTypeReason(info.st_mode);
  if (info.st_uid != ::geteuid()) return "Belongs to another user";
  if (info.st_nlink != 1) return "Has other names";
  return std::nullopt;
}

// The names in the folder `folder` (a descriptor) that `wanted` accepts, sorted; none when it
// cannot be listed.
std::vector<std::string> ListNames(int folder, bool (*wanted)(std::string_view name)) {
  std::vector<std::string> names;
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing), ::closedir);
  if (!dir) {
    ::close(listing);
    return names;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (wanted(entry->d_name)) names.emplace_back(entry->d_name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsJournalName(std::string_view name) { return JournalWriter(name).has_value(); }

// A journal of ours, open and read whole; or why it is not ours.
struct OpenedJournal {
  UniqueFd fd;
  std::vector<uint8_t> bytes;
};

Result<OpenedJournal> ReadJournalFile(int folder, const std::string& name, const std::string& path) {
  OpenedJournal journal{
      UniqueFd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)), {}};
  if (!journal.fd) return SystemFileError("", path, errno);
  struct stat info {};
  if (::fstat(journal.fd.get(), &info) != 0) return SystemFileError("", path, errno);
  if (const std::optional<std::string> reason = NotOurs(info)) return FileError("", path, *reason);
  if (info.st_size > kMaxJournalSize) return FileError("", path, "Is too large for a save journal");
  journal.bytes.resize(static_cast<std::size_t>(info.st_size));
  for (std::size_t at = 0; at < journal.bytes.size();) {
    const ssize_t n = ::pread(journal.fd.get(), journal.bytes.data() + at, journal.bytes.size() - at,
                              static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemFileError("", path, errno);
    if (n == 0) break;
    at += static_cast<std::size_t>(n);
  }
  return journal;
}

// One file of a journal found by a later run, checked.
struct FoundEntry {
  std::string target;
  int folder;
  std::string targetName;
  std::string temp;
  bool present;  // the temporary file is still there: not yet renamed
};

// The folders a journal names, each opened once and only when it is the folder its path says,
// without links on the way.
class JournalFolders {
public:
  // The descriptor, -1 when the folder is gone, or why it is refused.
  Result<int> open(const std::string& folder) {
    const auto found = opened.find(folder);
    if (found != opened.end()) return found->second.get();
    std::array<char, PATH_MAX> real{};
    if (::realpath(folder.c_str(), real.data()) == nullptr) {
      if (errno == ENOENT) return -1;
      return SystemFileError("", folder, errno);
    }
    if (folder != real.data()) return FileError("", folder, "Leads through a symbolic link");
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return SystemFileError("", folder, errno);
    return opened.emplace(folder, std::move(fd)).first->second.get();
  }

  // Flushes the renames made in them, once per file system.
  void flush() const {
    std::vector<dev_t> devices;
    for (const auto& [path, fd] : opened) {
      struct stat info {};
      if (::fstat(fd.get(), &info) != 0 || std::find(devices.begin(), devices.end(), info.st_dev) != devices.end()) {
        continue;
      }
      devices.push_back(info.st_dev);
      (void)::syncfs(fd.get());
    }
  }

private:
  std::map<std::string, UniqueFd> opened;
};

// The target of an entry of a journal found in the folder `home`, made absolute; or why the journal
// may not touch it.
Result<std::string> TargetInside(const DecodedJournal& journal, const JournalEntry& entry, const JournalFolder& home) {
  if (journal.folder) {
    if (!IsNormalRelative(entry.target)) return FileError("", entry.target, "Is not a path down from the journal's folder");
    return InFolder(home.path, entry.target);
  }
  if (!IsNormalAbsolute(entry.target)) return FileError("", entry.target, "Is not an absolute path without . or ..");
  if (!IsInside(entry.target, home.path)) return FileError("", entry.target, "Is outside the journal's folder");
  return entry.target;
}

// Checks one entry as outside input: a target inside the journal's folder reached without links, a
// temporary name of ours for that very target, written by the journal's own writer, and a regular
// file of this user when it is there.
Result<FoundEntry> CheckEntry(const DecodedJournal& journal, const JournalEntry& entry, const JournalFolder& home,
                              pid_t writer, JournalFolders& folders) {
  Result<std::string> target = TargetInside(journal, entry, home);
  if (!target) return target.error();
  const std::string targetName = NameOf(*target);
  const std::string folderPath = FolderOf(*target);
  if (TempWriter(entry.temp, TargetTag(targetName)) != writer) {
    return FileError("", InFolder(folderPath, entry.temp), "Is not a temporary file of this save");
  }
  Result<int> folder = folders.open(folderPath);
  if (!folder) return folder.error();
  FoundEntry found{*target, *folder, targetName, entry.temp, false};
  if (*folder < 0) return found;
  struct stat info {};
  if (::fstatat(*folder, entry.temp.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return found;
    return SystemFileError("", InFolder(folderPath, entry.temp), errno);
  }
  if (const std::optional<std::string> reason = NotOurs(info)) {
    return FileError("", InFolder(folderPath, entry.temp), *reason);
  }
  found.present = true;
  return found;
}

InterruptedSave Refused(const std::string& journal, const Error& why) {
  return {InterruptedSave::Outcome::Refused, journal, 0, why.detail};
}

// Completes, rolls back or refuses one journal; nothing when a save still writes it.
Result<std::optional<InterruptedSave>> Recover(int folder, const std::string& folderPath, const std::string& name) {
  const std::string path = InFolder(folderPath, name);
  Result<OpenedJournal> journal = ReadJournalFile(folder, name, path);
  if (!journal) {
    if (journal.error().code == ENOENT) return std::optional<InterruptedSave>{};  // another run completed it
    return std::optional(Refused(path, journal.error()));
  }
  if (::flock(journal->fd.get(), LOCK_EX | LOCK_NB) != 0) return std::optional<InterruptedSave>{};
  const pid_t writer = *JournalWriter(name);
  const DecodedJournal decoded = DecodeJournal(journal->bytes);
  // Between its creation and its lock a journal is empty; its writer is alive then.
  if (!decoded.complete && ProcessRuns(writer)) return std::optional<InterruptedSave>{};

  Result<JournalFolder> home = IdentifyFolder(folder, folderPath);
  if (!home) return std::optional(Refused(path, home.error()));
  if (decoded.folder && (decoded.folder->device != home->device || decoded.folder->inode != home->inode)) {
    return std::optional(Refused(path, FileError("", path, "Was written in " + decoded.folder->path + ", not in this folder")));
  }
  JournalFolders folders;
  std::vector<FoundEntry> found;
  for (const JournalEntry& entry : decoded.entries) {
    Result<FoundEntry> checked = CheckEntry(decoded, entry, *home, writer, folders);
    if (!checked) return std::optional(Refused(path, checked.error()));
    found.push_back(std::move(*checked));
  }
  const std::string failure = "Unable to complete the interrupted save in " + folderPath;
  for (const FoundEntry& each : found) {
    if (!each.present) continue;
    const int done = decoded.complete
                         ? ::renameat(each.folder, each.temp.c_str(), each.folder, each.targetName.c_str())
                         : ::unlinkat(each.folder, each.temp.c_str(), 0);
    if (done != 0 && errno != ENOENT) return SystemFileError(failure, each.target, errno);
  }
  folders.flush();
  if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) return SystemFileError(failure, path, errno);
  (void)::fsync(folder);
  const auto outcome = decoded.complete ? InterruptedSave::Outcome::Completed : InterruptedSave::Outcome::RolledBack;
  return std::optional(InterruptedSave{outcome, path, found.size(), {}});
}
}  // namespace

std::vector<uint8_t> EncodeJournal(const JournalFolder& folder, std::span<const JournalEntry> entries) {
  // Made from the header, not appended to an empty vector: GCC 12 at -O3 takes the append for
  // a write past the end.
  std::vector<uint8_t> out(kHeader.begin(), kHeader.end());
  AppendField(out, folder.path);
  AppendField(out, FolderIdentity(folder));
  for (const JournalEntry& entry : entries) {
    AppendField(out, entry.target);
    AppendField(out, entry.temp);
  }
  const uint64_t sum = Checksum(out);
  Append(out, std::string(kTrailer) + std::to_string(entries.size()) + " " + Hex(sum) + "\n");
  return out;
}

DecodedJournal DecodeJournal(std::span<const uint8_t> bytes) {
  DecodedJournal decoded;
  JournalReader reader(bytes);
  if (reader.take(kHeader)) {
    std::optional<std::string> folder = reader.field();
    decoded.folder = ReadFolder(std::move(folder), folder ? reader.field() : std::nullopt);
    if (!decoded.folder) return decoded;
  } else if (!reader.take(kFirstHeader)) {
    return decoded;
  }
  while (!reader.take(kTrailer)) {
    std::optional<std::string> target = reader.field();
    std::optional<std::string> temp = target ? reader.field() : std::nullopt;
    if (!temp) return decoded;
    decoded.entries.push_back({std::move(*target), std::move(*temp)});
  }
  const uint64_t sum = Checksum(reader.read().first(reader.read().size() - kTrailer.size()));
  const std::optional<uint64_t> count = reader.number(9);
  std::string ending = " ";  // built step by step: GCC 12 at -O3 warns of overlap in " " + ... + "\n"
  ending += Hex(sum);
  ending += '\n';
  decoded.complete = count == decoded.entries.size() && reader.take(ending) && reader.atEnd();
  return decoded;
}

Result<SaveJournal> SaveJournal::Write(const std::string& wanted, std::span<const JournalEntry> entries,
                                       const std::string& failure) {
  std::array<char, PATH_MAX> real{};
  if (::realpath(wanted.c_str(), real.data()) == nullptr) return SystemFileError(failure, wanted, errno);
  std::string folderPath = real.data();
  while (folderPath != "/" && !std::all_of(entries.begin(), entries.end(), [&](const JournalEntry& entry) {
    return IsInside(entry.target, folderPath);
  })) {
    folderPath = FolderOf(folderPath);
  }
  UniqueFd folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return SystemFileError(failure, folderPath, errno);
  Result<JournalFolder> home = IdentifyFolder(folder.get(), folderPath);
  if (!home) return SystemFileError(failure, folderPath, home.error().code);
  std::vector<JournalEntry> relative;
  for (const JournalEntry& entry : entries) {
    relative.push_back({entry.target.substr(folderPath.size() + (folderPath == "/" ? 0 : 1)), entry.temp});
  }
  static std::atomic<unsigned> serial{0};
  std::string name;
  UniqueFd file;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    name = JournalName(::getpid(), serial++);
    file = UniqueFd(::openat(folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file && errno != EEXIST) break;
  }
  const std::string path = InFolder(folderPath, name);
  if (!file) return SystemFileError(failure, path, errno);
  SaveJournal journal(std::move(folder), std::move(file), std::move(name), path);
  const std::vector<uint8_t> bytes = EncodeJournal(*home, relative);
  // The trailer goes last, on its own: the last line, after the last line break but one.
  const std::size_t trailer = static_cast<std::size_t>(
      std::find(bytes.rbegin() + 1, bytes.rend(), uint8_t{'\n'}).base() - bytes.begin());
  int error = ::flock(journal.file.get(), LOCK_EX) == 0 ? 0 : errno;
  for (std::size_t at = 0; error == 0 && at < bytes.size();) {
    const ssize_t n = ::pwrite(journal.file.get(), bytes.data() + at, (at < trailer ? trailer : bytes.size()) - at,
                               static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : EIO;
    if (error == 0) at += static_cast<std::size_t>(n);
    if (error == 0 && at == trailer) error = ReachSaveStep("journaling");
  }
  if (error == 0 && ::fsync(journal.file.get()) != 0) error = errno;
  // A folder on a file system that cannot flush folders says so with EINVAL; its entries are as safe as it makes them.
  if (error == 0 && ::fsync(journal.folder.get()) != 0 && errno != EINVAL) error = errno;
  if (error != 0) {
    journal.remove();
    return SystemFileError(failure, path, error);
  }
  return journal;
}

void SaveJournal::remove() {
  ::unlinkat(folder.get(), name.c_str(), 0);
  (void)::fsync(folder.get());
  file = UniqueFd();
}

std::string InterruptedSave::describe() const {
  const std::string folder = FolderOf(journal);
  switch (outcome) {
    case Outcome::Completed:
      return "Completed an interrupted save of " + std::to_string(files) + (files == 1 ? " file in " : " files in ") +
             folder;
    case Outcome::RolledBack:
      return "Removed a save in " + folder + " that was interrupted before it changed any file";
    case Outcome::Refused: break;
  }
  return "Left the save journal " + journal + " as it is: " + reason;
}

Result<RecoveredSaves> CompleteInterruptedSaves(const std::string& folderPath) {
  RecoveredSaves recovered;
  const UniqueFd folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return recovered;
  for (const std::string& name : ListNames(folder.get(), IsJournalName)) {
    Result<std::optional<InterruptedSave>> one = Recover(folder.get(), folderPath, name);
    if (!one) return one.error();
    if (*one) recovered.push_back(std::move(**one));
  }
  return recovered;
}

void AddTempsNamedInJournals(int folder, std::set<std::string>& names) {
  for (const std::string& name : ListNames(folder, IsJournalName)) {
    Result<OpenedJournal> journal = ReadJournalFile(folder, name, name);
    if (!journal) continue;
    for (JournalEntry& entry : DecodeJournal(journal->bytes).entries) names.insert(std::move(entry.temp));
  }
}

void SetSaveStepHook(SaveStepHook hook) { Hook() = std::move(hook); }

int ReachSaveStep(std::string_view step) { return Hook() ? Hook()(step) : 0; }
