#include <gtest/gtest.h>

#include <chrono>
#include <sys/resource.h>
#include <sys/stat.h>

#include "child_process.h"
#include "special_files.h"
#include "io/whole_file.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace {
// Above every size the tests read, so that only the tests of the limit meet it.
constexpr uint64_t kLimit = uint64_t{16} << 30;

std::vector<uint8_t> Pattern(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

class WholeFileSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WholeFileSizes, ReadsEveryByte) {
  TempDir dir;
  const std::string path = dir.file("A.class");
  WriteFileBytes(path, Pattern(GetParam()));
  const Result<std::vector<uint8_t>> read = ReadWholeFile(path, kLimit);
  ASSERT_TRUE(read.ok()) << read.error().describe();
  EXPECT_EQ(*read, Pattern(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeFileSizes, ::testing::Values(0u, 1u, 4096u, (1u << 20) + 3u));

// Files that tell no size, as the kernel's, are read to their end all the same.
TEST(WholeFile, ReadsAFileWhoseSizeIsNotKnownBeforehand) {
  const Result<std::vector<uint8_t>> read = ReadWholeFile("/proc/self/status", kLimit);
  ASSERT_TRUE(read.ok()) << read.error().describe();
  const std::string text(read->begin(), read->end());
  EXPECT_NE(text.find("Umask:"), std::string::npos) << text;
}

struct RefusedInput {
  const char* name;
  // Puts something at the path, or nothing.
  void (*make)(const std::string& path);
  int code;
  const char* reason;
};

void MakeNothing(const std::string&) {}

void PrintTo(const RefusedInput& c, std::ostream* out) { *out << c.name; }

class WholeFileRefusals : public ::testing::TestWithParam<RefusedInput> {};

// Whatever stands at the path, the answer comes at once, names the path and says why; a pipe with
// no writer is never waited on.
TEST_P(WholeFileRefusals, SayWhyAndNeverWait) {
  TempDir dir;
  const std::string path = dir.file("In.class");
  GetParam().make(path);
  const auto start = std::chrono::steady_clock::now();
  const Result<std::vector<uint8_t>> read = ReadWholeFile(path, kLimit);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().message, "Unable to read " + path);
  EXPECT_EQ(read.error().detail, path + ": " + GetParam().reason);
  EXPECT_EQ(read.error().code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Inputs, WholeFileRefusals,
                         ::testing::Values(RefusedInput{"Missing", MakeNothing, ENOENT, "No such file or directory"},
                                           RefusedInput{"Folder", MakeFolder, EISDIR, "Is a directory"},
                                           RefusedInput{"FifoWithoutWriter", MakeFifo, 0,
                                                        "Is a named pipe, not a regular file"},
                                           RefusedInput{"Socket", MakeSocket, ENXIO, "No such device or address"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WholeFile, RefusesADevice) {
  const Result<std::vector<uint8_t>> read = ReadWholeFile("/dev/zero", kLimit);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().detail, "/dev/zero: Is a device, not a regular file");
}

// The caller tells a file that is not there from one it may not read by the code.
TEST(WholeFile, UnreadableIsNotMissing) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to read as another user";
  TempDir dir;
  const std::string path = dir.file("Secret.class");
  WriteFileBytes(path, {1, 2, 3});
  ::chmod(path.c_str(), 0600);
  const std::string answer = AsNobody([&] {
    const Result<std::vector<uint8_t>> read = ReadWholeFile(path, kLimit);
    return read.ok() ? std::string("read") : std::to_string(read.error().code) + " " + read.error().detail;
  });
  EXPECT_EQ(answer, std::to_string(EACCES) + " " + path + ": Permission denied");
}

// The size is judged before a byte is read: a sparse file of gigabytes past a small limit is
// refused at once, under a memory cap its reading would break.
TEST(WholeFile, RefusesAFilePastItsLimitBeforeReadingIt) {
  TempDir dir;
  const std::string path = dir.file("Game.jad");
  const uint64_t limit = uint64_t{4} << 20;
  { std::ofstream create(path); }
  for (const uint64_t size : {limit + 1, uint64_t{3} << 30}) {
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);  // sparse: takes no room on the disk
    const std::string answer = InChild([&] {
#if !defined(VERDALUNE_SANITIZED)  // the sanitizers reserve more address space than the cap
      const rlimit cap{rlim_t{1} << 30, rlim_t{1} << 30};
      if (::setrlimit(RLIMIT_AS, &cap) != 0) return std::string("no limit");
#endif
      const Result<std::vector<uint8_t>> read = ReadWholeFile(path, limit);
      return read.ok() ? std::string("read") : std::to_string(read.error().code) + " " + read.error().describe();
    });
    EXPECT_EQ(answer, "0 Unable to read " + path + " (" + path + ": Is larger than the 4 MiB such a file may have (" +
                          std::to_string(size) + " bytes or more), so it was not read)");
  }
}

// A file as large as its limit is read; the limit is named in bytes when it is no whole MiB.
TEST(WholeFile, ReadsAFileOfExactlyItsLimit) {
  TempDir dir;
  const std::string path = dir.file("A.class");
  WriteFileBytes(path, Pattern(1000));
  const Result<std::vector<uint8_t>> read = ReadWholeFile(path, 1000);
  ASSERT_TRUE(read.ok()) << read.error().describe();
  EXPECT_EQ(*read, Pattern(1000));
  const Result<std::vector<uint8_t>> over = ReadWholeFile(path, 999);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().detail,
            path + ": Is larger than the 999 bytes such a file may have (1000 bytes or more), so it was not read");
}

// A file that tells no size beforehand is stopped as soon as what it gave passes the limit.
TEST(WholeFile, StopsAFileOfUnknownSizeAtItsLimit) {
  const Result<std::vector<uint8_t>> read = ReadWholeFile("/proc/self/status", 16);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().detail.find("/proc/self/status: Is larger than the 16 bytes such a file may have"),
            std::string::npos)
      << read.error().detail;
}

// A file larger than the memory there is gives an error, not an abort. The sanitizers' allocator
// ends the process on such a request by design, so this runs only without them.
TEST(WholeFile, TooLargeForMemoryIsAnError) {
#if defined(VERDALUNE_SANITIZED)
  GTEST_SKIP() << "the address sanitizer aborts on a failed allocation";
#endif
  TempDir dir;
  const std::string path = dir.file("Huge.class");
  const off_t size = off_t{8} << 30;
  { std::ofstream create(path); }
  ASSERT_EQ(::truncate(path.c_str(), size), 0);  // sparse: takes no room on the disk
  const std::string answer = InChild([&] {
    const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("no limit");
    const Result<std::vector<uint8_t>> read = ReadWholeFile(path, kLimit);
    return read.ok() ? std::string("read") : std::to_string(read.error().code) + " " + read.error().describe();
  });
  EXPECT_EQ(answer, std::to_string(ENOMEM) + " Unable to read " + path + " (" + path +
                        ": Not enough memory to hold its " + std::to_string(size) + " bytes)");
}
}  // namespace
