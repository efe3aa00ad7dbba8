#include <gtest/gtest.h>

#include <chrono>
#include <sys/resource.h>
#include <sys/stat.h>

#include "child_process.h"
#include "special_files.h"
#include "io/whole_file.h"
#include "support/temp_dir.h"

namespace {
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
  const Result<std::vector<uint8_t>> read = ReadWholeFile(path);
  ASSERT_TRUE(read.ok()) << read.error().describe();
  EXPECT_EQ(*read, Pattern(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeFileSizes, ::testing::Values(0u, 1u, 4096u, (1u << 20) + 3u));

// Files that tell no size, as the kernel's, are read to their end all the same.
TEST(WholeFile, ReadsAFileWhoseSizeIsNotKnownBeforehand) {
  const Result<std::vector<uint8_t>> read = ReadWholeFile("/proc/self/status");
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
  const Result<std::vector<uint8_t>> read = ReadWholeFile(path);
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
  const Result<std::vector<uint8_t>> read = ReadWholeFile("/dev/zero");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().detail, "/dev/zero: Is a device, not a regular file");
}

// The caller tells a file that is not there from one it may not read by the code.
TEST(WholeFile, UnreadableIsNotMissing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
  TempDir dir;
  const std::string path = dir.file("Secret.class");
  WriteFileBytes(path, {1, 2, 3});
  ::chmod(path.c_str(), 0600);
  const std::string answer = AsNobody([&] {
    const Result<std::vector<uint8_t>> read = ReadWholeFile(path);
    return read.ok() ? std::string("read") : std::to_string(read.error().code) + " " + read.error().detail;
  });
  EXPECT_EQ(answer, std::to_string(EACCES) + " " + path + ": Permission denied");
}

// A file larger than the memory there is gives an error, not an abort. The sanitizers' allocator
// ends the process on such a request by design, so this runs only without them.
TEST(WholeFile, TooLargeForMemoryIsAnError) {
#if defined(__SANITIZE_ADDRESS__)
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
    const Result<std::vector<uint8_t>> read = ReadWholeFile(path);
    return read.ok() ? std::string("read") : std::to_string(read.error().code) + " " + read.error().describe();
  });
  EXPECT_EQ(answer, std::to_string(ENOMEM) + " Unable to read " + path + " (" + path +
                        ": Not enough memory to hold its " + std::to_string(size) + " bytes)");
}
}  // namespace
