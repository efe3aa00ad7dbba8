#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <thread>

#include "child_process.h"
#include "special_files.h"
#include "io/atomic_save.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

// Every call of umask() in this program, the code under test included, passes here: asking for
// the umask means setting it, which a save must never do, even for an instant.
std::atomic<int> umaskCalls{0};
extern "C" mode_t umask(mode_t mask) noexcept {
  ++umaskCalls;
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {
const std::vector<uint8_t> kNew{0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 50, 1, 2, 3};
const std::vector<uint8_t> kOld(1000, 7);

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// The umask as the kernel reports it, without setting it.
std::string ProcessUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Umask:")) return line;
  }
  return "no umask";
}

// Temporary files of ours anywhere below `root`.
std::vector<std::string> Leftovers(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().starts_with(".verdalune-")) found.push_back(entry.path().string());
  }
  return found;
}

std::string Outcome(const Result<SaveMode>& saved) {
  if (!saved.ok()) return "error " + std::to_string(saved.error().code) + ": " + saved.error().describe();
  return *saved == SaveMode::Replaced ? "Replaced" : "WrittenInPlace";
}

// ---- Where the bytes land ----

struct Link {
  const char* path;
  const char* text;
};

struct TargetCase {
  const char* name;
  std::vector<Link> links;
  const char* saved;  // the path given to the save
  const char* lands;  // where the bytes must be afterwards
  bool existing;      // the file there holds old bytes before the save
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class SaveTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(SaveTargets, BytesLandInTheFileAtTheEndOfTheLinksAndLinksStay) {
  TempDir dir;
  fs::create_directories(dir.path / "real");
  fs::create_directories(dir.path / "sub");
  const TargetCase& c = GetParam();
  if (c.existing) WriteFileBytes(dir.file(c.lands), kOld);
  for (const Link& link : c.links) {
    const std::string text = link.text;
    fs::create_symlink(text.starts_with("/") ? dir.file(text.substr(1)) : text, dir.path / link.path);
  }
  const Result<SaveMode> saved = SaveFile(dir.file(c.saved), kNew);
  EXPECT_EQ(Outcome(saved), "Replaced");
  EXPECT_EQ(ReadFileBytes(dir.file(c.lands)), kNew);
  for (const Link& link : c.links) {
    ASSERT_TRUE(fs::is_symlink(dir.path / link.path)) << link.path;
    const std::string text = link.text;
    EXPECT_EQ(fs::read_symlink(dir.path / link.path), text.starts_with("/") ? dir.file(text.substr(1)) : text);
  }
  EXPECT_EQ(Leftovers(dir.path), std::vector<std::string>{});
}

// A link text starting with "/" is made absolute inside the test's folder.
INSTANTIATE_TEST_SUITE_P(
    Targets, SaveTargets,
    ::testing::Values(
        TargetCase{"NewFile", {}, "A.class", "A.class", false},
        TargetCase{"ExistingFile", {}, "A.class", "A.class", true},
        TargetCase{"AbsoluteLink", {{"L.class", "/real/A.class"}}, "L.class", "real/A.class", true},
        // Read from the link's folder, not from the working folder.
        TargetCase{"RelativeLink", {{"sub/L.class", "../real/A.class"}}, "sub/L.class", "real/A.class", true},
        TargetCase{"ChainOfLinks",
                   {{"L.class", "sub/M.class"}, {"sub/M.class", "/sub/N.class"}, {"sub/N.class", "../real/A.class"}},
                   "L.class",
                   "real/A.class",
                   true},
        // Like a shell's redirection: the file is created where the link points.
        TargetCase{"DanglingLink", {{"L.class", "real/New.class"}}, "L.class", "real/New.class", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFile, LoopOfLinksIsRefused) {
  TempDir dir;
  fs::create_symlink("B.class", dir.path / "A.class");
  fs::create_symlink("A.class", dir.path / "B.class");
  const Result<SaveMode> saved = SaveFile(dir.file("A.class"), kNew);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().code, ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir.path / "A.class") && fs::is_symlink(dir.path / "B.class"));
  EXPECT_EQ(dir.entries(), 2u);
}

// ---- What is never replaced ----

struct RefusedCase {
  const char* name;
  void (*make)(const std::string& path);
  int code;
  const char* reason;
  bool checkedEarly;  // CheckSaveTarget already refuses
};

void MakeReadOnly(const std::string& path) {
  WriteFileBytes(path, kOld);
  ::chmod(path.c_str(), 0444);
}

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedTargets : public ::testing::TestWithParam<RefusedCase> {};

// Refused at once, with the path and the reason; what stood there still stands, unchanged, and
// nothing is left beside it. A read-only file is refused even for root.
TEST_P(RefusedTargets, StayAsTheyWereAndSayWhy) {
  TempDir dir;
  const std::string path = dir.file("Out.class");
  GetParam().make(path);
  const struct stat before = StatOf(path);
  const auto start = std::chrono::steady_clock::now();
  const Result<SaveMode> saved = SaveFile(path, kNew);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "Unable to write to " + path);
  EXPECT_EQ(saved.error().detail, path + ": " + GetParam().reason);
  EXPECT_EQ(saved.error().code, GetParam().code);
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_ino, before.st_ino);
  if (S_ISREG(after.st_mode)) {
    EXPECT_EQ(ReadFileBytes(path), kOld);
  }
  EXPECT_EQ(dir.entries(), 1u);
  const Status early = CheckSaveTarget(path);
  EXPECT_EQ(early.ok(), !GetParam().checkedEarly);
  if (!early.ok()) {
    EXPECT_EQ(early.error().detail, saved.error().detail);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTargets,
    ::testing::Values(RefusedCase{"Folder", MakeFolder, EISDIR, "Is a directory", true},
                      RefusedCase{"ReadOnlyFile", MakeReadOnly, EACCES, "The file is read-only", true},
                      RefusedCase{"FifoWithoutReader", MakeFifo, ENXIO, "No program is reading from this named pipe",
                                  false},
                      RefusedCase{"Socket", MakeSocket, 0, "Is a socket, not a regular file", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFile, MissingFolderIsNamedAndNothingIsCreated) {
  TempDir dir;
  const std::string path = dir.file("gone/A.class");
  const Result<SaveMode> saved = SaveFile(path, kNew);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().describe(),
            "Unable to write to " + path + " (" + dir.file("gone") + ": No such file or directory)");
  EXPECT_EQ(saved.error().code, ENOENT);
  EXPECT_EQ(dir.entries(), 0u);
  EXPECT_FALSE(CheckSaveTarget(path).ok());
}

// ---- Pipes and devices are written, never replaced ----

TEST(SaveFile, FifoWithAReaderGetsTheBytesAndStaysAFifo) {
  TempDir dir;
  const std::string path = dir.file("Pipe.class");
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Outcome(SaveFile(path, kNew)), "WrittenInPlace");
  std::vector<uint8_t> received(kNew.size() + 1);
  const ssize_t n = ::read(reader, received.data(), received.size());
  ::close(reader);
  ASSERT_EQ(n, static_cast<ssize_t>(kNew.size()));
  received.resize(kNew.size());
  EXPECT_EQ(received, kNew);
  EXPECT_TRUE(S_ISFIFO(StatOf(path).st_mode));
  EXPECT_EQ(dir.entries(), 1u);
}

// A reader that goes away in the middle makes the save fail; it must not end the program with
// SIGPIPE, nor leave the signal blocked or pending.
TEST(SaveFile, FifoReaderThatQuitsIsAnErrorNotTheEnd) {
  TempDir dir;
  const std::string path = dir.file("Pipe.class");
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::thread quitter([reader] {
    pollfd ready{reader, POLLIN, 0};
    ::poll(&ready, 1, 5000);
    char some[16];
    (void)::read(reader, some, sizeof some);
    ::close(reader);
  });
  const std::vector<uint8_t> large(4 << 20, 1);  // far more than the pipe holds
  const Result<SaveMode> saved = SaveFile(path, large);
  quitter.join();
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().code, EPIPE);
  sigset_t mask;
  sigset_t pending;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  ::sigpending(&pending);
  EXPECT_FALSE(sigismember(&mask, SIGPIPE));
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_TRUE(S_ISFIFO(StatOf(path).st_mode));
}

// The null device, made here rather than touching the system's own: `-o /dev/null` run as root
// must write into it, never put a regular file in its place.
TEST(SaveFile, CharacterDeviceIsWrittenNotReplaced) {
  TempDir dir;
  const std::string path = dir.file("null");
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device here";
  EXPECT_EQ(Outcome(SaveFile(path, kNew)), "WrittenInPlace");
  const struct stat after = StatOf(path);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, makedev(1, 3));
  EXPECT_EQ(dir.entries(), 1u);
}

// ---- Owner, mode, umask ----

TEST(SaveFile, KeepsOwnerGroupAndModeOfTheTarget) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to give the file away";
  TempDir dir;
  const std::string path = dir.file("A.class");
  WriteFileBytes(path, kOld);
  ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(path.c_str(), 06750), 0);  // set-id bits, which a change of owner would clear
  const ino_t before = StatOf(path).st_ino;
  EXPECT_EQ(Outcome(SaveFile(path, kNew)), "Replaced");
  const struct stat after = StatOf(path);
  EXPECT_NE(after.st_ino, before) << "replaced, not overwritten";
  EXPECT_EQ(after.st_uid, 12345u);
  EXPECT_EQ(after.st_gid, 23456u);
  EXPECT_EQ(after.st_mode & 07777, 06750u);
  EXPECT_EQ(ReadFileBytes(path), kNew);
}

TEST(SaveFile, NewFileTakesTheUmaskWhichIsNeverTouched) {
  TempDir dir;
  const mode_t previous = ::umask(027);
  const std::string umaskBefore = ProcessUmask();
  const int callsBefore = umaskCalls;
  EXPECT_EQ(Outcome(SaveFile(dir.file("New.class"), kNew)), "Replaced");
  EXPECT_EQ(Outcome(SaveFile(dir.file("New.class"), kOld)), "Replaced");
  EXPECT_EQ(umaskCalls, callsBefore);
  EXPECT_EQ(ProcessUmask(), umaskBefore);
  ::umask(previous);
  EXPECT_EQ(StatOf(dir.file("New.class")).st_mode & 07777, 0640u);
}

// ---- Names ----

TEST(SaveFile, LongestFileNameStillSaves) {
  TempDir dir;
  const std::string path = dir.file(std::string(249, 'N') + ".class");  // 255 bytes, the most a name may have
  EXPECT_EQ(Outcome(SaveFile(path, kOld)), "Replaced");
  EXPECT_EQ(Outcome(SaveFile(path, kNew)), "Replaced");
  EXPECT_EQ(ReadFileBytes(path), kNew);
  EXPECT_EQ(dir.entries(), 1u);
}

// ---- Failures in the middle ----

// A write that fails half-way (here the file-size limit, in a child) leaves the old file, or no
// file, and no temporary one.
TEST(SaveFile, FailedWriteLeavesTheTargetAsItWasAndNoTemporaryFile) {
  TempDir dir;
  const std::string existing = dir.file("A.class");
  WriteFileBytes(existing, std::vector<uint8_t>(50, 7));
  const std::vector<uint8_t> large(1000, 1);
  const std::string answer = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Result<SaveMode> overExisting = SaveFile(existing, large);
    const Result<SaveMode> asNew = SaveFile(dir.file("New.class"), large);
    return Outcome(overExisting) + "\n" + Outcome(asNew);
  });
  const std::string tooLarge = "error " + std::to_string(EFBIG) + ": Unable to write to ";
  EXPECT_EQ(answer, tooLarge + existing + " (" + existing + ": File too large)\n" + tooLarge + dir.file("New.class") +
                        " (" + dir.file("New.class") + ": File too large)");
  EXPECT_EQ(ReadFileBytes(existing), std::vector<uint8_t>(50, 7));
  EXPECT_EQ(dir.entries(), 1u);
}

// ---- Several files saved together ----

TEST(SaveFiles, EveryFileLandsWithItsOwnBytesAcrossFolders) {
  TempDir dir;
  fs::create_directories(dir.path / "com" / "x");
  const std::string first = dir.file("a.rus"), second = dir.file("com/x/B.rus"), third = dir.file("com/c.rus");
  WriteFileBytes(second, kOld);
  const std::vector<uint8_t> other{1, 2, 3};
  const std::vector<PendingSave> files{{first, kNew}, {second, other}, {third, {}}};
  const Result<std::vector<SaveMode>> saved = SaveFiles(files);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_EQ(*saved, std::vector<SaveMode>(3, SaveMode::Replaced));
  EXPECT_EQ(ReadFileBytes(first), kNew);
  EXPECT_EQ(ReadFileBytes(second), other);
  EXPECT_TRUE(ReadFileBytes(third).empty());
  EXPECT_TRUE(Leftovers(dir.path).empty());
}

// The last file fails only as it is written: the ones before it are complete beside their
// targets by then, and must not have taken their places.
TEST(SaveFiles, OneThatCannotBeWrittenLeavesAllAsTheyWere) {
  TempDir dir;
  const std::string first = dir.file("a.rus"), second = dir.file("b.rus");
  WriteFileBytes(first, std::vector<uint8_t>(50, 7));
  WriteFileBytes(second, std::vector<uint8_t>(50, 8));
  const std::vector<uint8_t> small(10, 1), large(1000, 1);
  const std::string answer = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<PendingSave> files{{first, small}, {second, large}};
    const Result<std::vector<SaveMode>> saved = SaveFiles(files);
    return saved.ok() ? std::string("saved") : saved.error().describe();
  });
  EXPECT_EQ(answer, "Unable to write to " + second + " (" + second + ": File too large)");
  EXPECT_EQ(ReadFileBytes(first), std::vector<uint8_t>(50, 7));
  EXPECT_EQ(ReadFileBytes(second), std::vector<uint8_t>(50, 8));
  EXPECT_EQ(dir.entries(), 2u);
}

TEST(SaveFiles, RefusedTargetStopsTheSaveBeforeAnyChange) {
  TempDir dir;
  const std::string first = dir.file("a.rus");
  WriteFileBytes(first, kOld);
  fs::create_directory(dir.file("b.rus"));
  const std::vector<PendingSave> files{{first, kNew}, {dir.file("b.rus"), kNew}};
  const Result<std::vector<SaveMode>> saved = SaveFiles(files);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().code, EISDIR);
  EXPECT_EQ(ReadFileBytes(first), kOld);
  EXPECT_TRUE(Leftovers(dir.path).empty());
}

// ---- Content made while it is saved ----

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Writers make their content in the files' order, so that one may use what an earlier one made,
// whether it goes beside a new file, over an old one or, through memory, into a named pipe.
TEST(SaveFiles, WritersMakeTheContentInOrderWhereverItGoes) {
  TempDir dir;
  const std::string made = dir.file("Game.jar"), told = dir.file("Game.jad"), pipe = dir.file("pipe");
  WriteFileBytes(told, kOld);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::vector<uint8_t> expected(300 << 10, 5);
  expected[0] = expected[1] = 9;
  uint64_t size = 0;
  const auto makeGame = [&](SaveOutput& out) -> Status {
    out.append(std::vector<uint8_t>(expected.size(), 5));
    out.write(0, std::vector<uint8_t>{9, 9});  // a header put right after the data
    std::vector<uint8_t> header(2);
    if (!out.read(0, header) || header != std::vector<uint8_t>{9, 9}) return Error{"not read back", ""};
    size = out.size();
    return {};
  };
  const auto tellSize = [&](SaveOutput& out) -> Status {
    out.append(Text("size " + std::to_string(size)));
    return {};
  };
  const std::vector<PendingSave> files{{made, {}, makeGame}, {told, {}, tellSize}, {pipe, {}, tellSize}};
  const Result<std::vector<SaveMode>> saved = SaveFiles(files);
  ASSERT_TRUE(saved.ok()) << saved.error().describe();
  EXPECT_EQ(*saved, (std::vector<SaveMode>{SaveMode::Replaced, SaveMode::Replaced, SaveMode::WrittenInPlace}));
  EXPECT_EQ(ReadFileBytes(made), expected);
  const std::vector<uint8_t> sizeText = Text("size " + std::to_string(expected.size()));
  EXPECT_EQ(ReadFileBytes(told), sizeText);
  std::vector<uint8_t> received(sizeText.size() + 1);
  const ssize_t n = ::read(reader, received.data(), received.size());
  ::close(reader);
  received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  EXPECT_EQ(received, sizeText);
  EXPECT_TRUE(Leftovers(dir.path).empty());
}

// A writer's own failure comes back as it is; the system's refusal of what it writes (here the
// file-size limit, in a child) is a failure to write its target. Neither changes any target or
// leaves a temporary file.
TEST(SaveFiles, FailedWriterChangesNothing) {
  TempDir dir;
  const std::string first = dir.file("a.rus"), second = dir.file("Game.jar");
  WriteFileBytes(first, std::vector<uint8_t>(50, 7));
  WriteFileBytes(second, std::vector<uint8_t>(50, 8));
  const ContentWriter refuses = [](SaveOutput& out) -> Status {
    out.append(kNew);
    return Error{"Cannot build the game.", "a class is damaged"};
  };
  const ContentWriter large = [](SaveOutput& out) -> Status {
    for (int i = 0; i < 10; ++i) out.append(std::vector<uint8_t>(100, 1));
    return {};
  };
  const std::vector<PendingSave> ownFailure{{first, kNew}, {second, {}, refuses}};
  const Result<std::vector<SaveMode>> saved = SaveFiles(ownFailure);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().describe(), "Cannot build the game. (a class is damaged)");
  const std::string answer = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<PendingSave> files{{first, kNew}, {second, {}, large}};
    const Result<std::vector<SaveMode>> tooLarge = SaveFiles(files);
    return tooLarge.ok() ? std::string("saved") : tooLarge.error().describe();
  });
  EXPECT_EQ(answer, "Unable to write to " + second + " (" + second + ": File too large)");
  EXPECT_EQ(ReadFileBytes(first), std::vector<uint8_t>(50, 7));
  EXPECT_EQ(ReadFileBytes(second), std::vector<uint8_t>(50, 8));
  EXPECT_EQ(dir.entries(), 2u);
}

// ---- Temporary files of killed runs ----

class LeftoverTemps : public ::testing::Test {
protected:
  // A save killed in the middle of its write, for real: its temporary file stays behind.
  std::string killedSave() {
    const std::string answer = InChild([&] {
      const rlimit limit{10, 10};
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::setrlimit(RLIMIT_FSIZE, &limit);
      (void)SaveFile(target, std::vector<uint8_t>(1000, 1));
      return std::string("not killed");
    });
    EXPECT_EQ(answer, "[killed by signal " + std::to_string(SIGXFSZ) + "]");
    const std::vector<std::string> left = Leftovers(dir.path);
    return left.size() == 1 ? left.front() : std::string();
  }

  static void makeOld(const std::string& path) {
    const timespec dayAgo{::time(nullptr) - 24 * 3600, 0};
    const timespec times[2] = {dayAgo, dayAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }

  static void copyFile(const std::string& from, const std::string& to) {
    fs::copy_file(from, to);
    makeOld(to);
  }

  TempDir dir;
  std::string target = dir.file("A.class");
};

// Whatever target they were for: a save into the folder clears what killed saves left there.
TEST_F(LeftoverTemps, OnlyOurStaleOnesAreRemovedWhateverTheirTarget) {
  WriteFileBytes(target, kOld);
  const std::string stale = killedSave();
  ASSERT_FALSE(stale.empty());
  // ".verdalune-<tag>-<pid>-<n>"
  const std::size_t pidEnd = stale.rfind('-');
  const std::size_t pidStart = stale.rfind('-', pidEnd - 1) + 1;
  const std::string stem = stale.substr(0, pidStart);  // up to the writer's pid

  // A run that was killed a moment ago may belong to a process this one cannot see.
  EXPECT_EQ(Outcome(SaveFile(target, kNew)), "Replaced");
  EXPECT_TRUE(fs::exists(stale)) << "too fresh to be removed";
  makeOld(stale);

  const std::string deadPid = stale.substr(pidStart, pidEnd - pidStart);
  const auto named = [&](const std::string& pid, const std::string& serial) { return stem + pid + "-" + serial; };
  const std::string otherTag = stem.substr(0, stem.size() - 2) + (stem[stem.size() - 2] == '0' ? "1-" : "0-");
  const std::string otherTarget = otherTag + deadPid + "-105";
  copyFile(stale, otherTarget);
  std::vector<std::string> kept{named("1", "101"),  // a writer that runs: pid 1 always does
                                named(deadPid, "102x"), named(deadPid, "0103"), named("0" + deadPid, "104"),
                                dir.file(".verdalune-0000000g-" + deadPid + "-109")};  // no hash
  for (const std::string& name : kept) copyFile(stale, name);
  // Old, of a dead writer, but with a second name: not ours alone.
  copyFile(stale, dir.file("elsewhere"));
  kept.push_back(named(deadPid, "106"));
  fs::create_hard_link(dir.file("elsewhere"), kept.back());
  kept.push_back(named(deadPid, "107"));
  fs::create_directory(kept.back());
  makeOld(kept.back());
  if (RunningAsRoot()) {
    kept.push_back(named(deadPid, "108"));
    copyFile(stale, kept.back());
    ASSERT_EQ(::lchown(kept.back().c_str(), 12345, 12345), 0);
  }

  EXPECT_EQ(Outcome(SaveFile(target, kNew)), "Replaced");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(otherTarget));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
  EXPECT_EQ(ReadFileBytes(target), kNew);
}

// ---- As an unprivileged user, where permissions bite ----

class Unprivileged : public ::testing::Test {
protected:
  void SetUp() override {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the save as another user";
    fs::create_directory(folder);
    // Root's, open to all but writable by root alone: nobody may create files in it.
    ::chmod(dir.path.c_str(), 0755);
    ::chmod(folder.c_str(), 0755);
  }

  std::string save(const std::string& path) {
    return AsNobody([&] { return Outcome(SaveFile(path, kNew)); });
  }

  TempDir dir;
  std::string folder = dir.file("locked");
  std::string target = folder + "/A.class";
};

// In a folder that takes no new file, a file that may be written is written in place, whole,
// once the content is complete; the caller is told.
TEST_F(Unprivileged, LockedFolderWritableFileIsWrittenInPlace) {
  WriteFileBytes(target, kOld);  // longer than the new content: the rest must go
  ::chmod(target.c_str(), 0666);
  const ino_t before = StatOf(target).st_ino;
  EXPECT_EQ(save(target), "WrittenInPlace");
  EXPECT_EQ(ReadFileBytes(target), kNew);
  EXPECT_EQ(StatOf(target).st_ino, before);
  EXPECT_EQ(Leftovers(dir.path), std::vector<std::string>{});
}

TEST_F(Unprivileged, LockedFolderOthersFileIsRefused) {
  WriteFileBytes(target, kOld);
  ::chmod(target.c_str(), 0644);  // root's
  EXPECT_EQ(save(target), "error " + std::to_string(EACCES) + ": Unable to write to " + target + " (" + target +
                              ": Permission denied)");
  EXPECT_EQ(ReadFileBytes(target), kOld);
}

TEST_F(Unprivileged, LockedFolderNewFileIsRefusedNamingTheFolder) {
  EXPECT_EQ(save(target), "error " + std::to_string(EACCES) + ": Unable to write to " + target + " (" + folder +
                              ": Permission denied)");
  EXPECT_FALSE(fs::exists(target));
}

// Giving the file back to its owner is refused to an ordinary user; the save goes on, the mode kept.
TEST_F(Unprivileged, OwnerThatCannotBeKeptDoesNotStopTheSave) {
  ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  WriteFileBytes(target, kOld);  // root's
  ::chmod(target.c_str(), 0666);
  EXPECT_EQ(save(target), "Replaced");
  const struct stat after = StatOf(target);
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadFileBytes(target), kNew);
}
}  // namespace
