#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "io/save_output.h"
#include "io/unique_fd.h"
#include "support/temp_dir.h"

namespace {

struct Step {
  uint64_t at;
  std::size_t length;
};

struct OutputCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class Writes : public testing::TestWithParam<OutputCase> {};

// Whatever the order of the writes, the file ends up as if each had gone straight to it, and a
// read in between sees them all.
TEST_P(Writes, LandAsIfEachWentStraightToTheFile) {
  const UniqueFd fd(::memfd_create("output", MFD_CLOEXEC));
  ASSERT_TRUE(fd);
  SaveOutput out(fd.get());
  std::vector<uint8_t> expected;
  uint8_t fill = 1;
  for (const Step& step : GetParam().steps) {
    const std::vector<uint8_t> bytes(step.length, fill++);
    ASSERT_TRUE(out.write(step.at, bytes));
    // As the system takes a write of nothing: the file stays as long as it was.
    if (step.length > 0 && expected.size() < step.at + step.length) expected.resize(step.at + step.length);
    std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(step.at));
  }
  EXPECT_EQ(out.size(), expected.size());
  std::vector<uint8_t> read(expected.size());
  ASSERT_TRUE(out.read(0, read));
  EXPECT_EQ(read, expected);
  struct stat info {};
  ASSERT_EQ(::fstat(fd.get(), &info), 0);
  EXPECT_EQ(static_cast<std::size_t>(info.st_size), expected.size());
  EXPECT_EQ(out.error(), 0);
}

constexpr std::size_t kLarge = 300 << 10;  // more than is ever gathered

INSTANTIATE_TEST_SUITE_P(
    Orders, Writes,
    testing::Values(OutputCase{"OneAfterAnother", {{0, 10}, {10, 20}, {30, 5}}},
                    OutputCase{"HeaderFilledInAfterItsData", {{0, 30}, {30, 1000}, {0, 30}, {1030, 10}}},
                    OutputCase{"InsideWhatIsGathered", {{0, 100}, {50, 10}, {60, 100}}},
                    OutputCase{"OverTheEndOfWhatIsGathered", {{0, 100}, {50, 100}}},
                    OutputCase{"LargerThanIsGathered", {{0, 100}, {100, kLarge}, {100 + kLarge, 10}}},
                    OutputCase{"GatheredUntilFull", {{0, kLarge / 2}, {kLarge / 2, kLarge / 2}, {kLarge, 3}}},
                    OutputCase{"BackIntoWhatWentOut", {{0, kLarge}, {5, 4}, {kLarge, 10}}},
                    OutputCase{"PastTheEndLeavesZeros", {{0, 10}, {50, 10}}},
                    OutputCase{"NothingPastTheEndChangesNothing", {{0, 10}, {50, 0}}}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// A write refused by the system may show only when what was gathered goes out; from then on every
// call fails and the first reason is kept for the save to tell.
TEST(SaveOutput, FirstFailureIsKeptAndEveryCallAfterItFails) {
  TempDir dir;
  WriteFileBytes(dir.file("a"), {1, 2, 3});
  const UniqueFd fd(::open(dir.file("a").c_str(), O_RDONLY | O_CLOEXEC));
  SaveOutput out(fd.get());
  EXPECT_TRUE(out.append(std::vector<uint8_t>{4, 5}));
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), EBADF);
  EXPECT_FALSE(out.append(std::vector<uint8_t>{6}));
  std::vector<uint8_t> first(1);
  EXPECT_FALSE(out.read(0, first));
  EXPECT_EQ(out.descriptor(), -1);
  EXPECT_EQ(out.error(), EBADF);
}

TEST(SaveOutput, ReadPastTheEndFailsWithoutBlamingTheSystem) {
  const UniqueFd fd(::memfd_create("output", MFD_CLOEXEC));
  SaveOutput out(fd.get());
  ASSERT_TRUE(out.append(std::vector<uint8_t>{1, 2, 3}));
  std::vector<uint8_t> four(4);
  EXPECT_FALSE(out.read(0, four));
  EXPECT_EQ(out.error(), 0);
  EXPECT_TRUE(out.append(std::vector<uint8_t>{4}));
  EXPECT_TRUE(out.read(0, four));
  EXPECT_EQ(four, (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
