/*
 * Round-trips real classes: every .class file under a directory must load and write back to the
 * same bytes. One test extracts java.base from the JDK image with the jimage tool; the other
 * compiles fixture sources with javac for two releases. A shell command that exits with a nonzero
 * status is reported as a failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "class_bytes.h"
#include "classfile/class_file.h"
#include "classfile/data_output.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
void RunCommand(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Every class under `root` must load and come back byte for byte; yields how many there were.
std::size_t ExpectRoundTrip(const fs::path& root) {
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".class") continue;
    ++count;
    const std::vector<uint8_t> original = ReadFileBytes(entry.path().string());
    const Result<std::unique_ptr<ClassFile>> cls = ReadClassFile(original);
    if (!cls) {
      ADD_FAILURE() << entry.path() << ": " << cls.error().message;
      continue;
    }
    DataOutput out;
    (*cls)->write(out);
    // Comparing the sizes first gives a short message on a mismatch; the == check then reports
    // only the path rather than printing both byte vectors.
    EXPECT_EQ(out.bytes().size(), original.size()) << entry.path();
    EXPECT_TRUE(out.bytes() == original) << entry.path();
  }
  return count;
}

TEST(RoundTrip, EveryClassOfTheJdkComesBackByteForByte) {
  TempDir dir;
  RunCommand(std::string(JIMAGE) + " extract --dir " + dir.path.string() + " --include 'regex:/java.base/.*' " +
      JAVA_HOME + "/lib/modules");
  EXPECT_GT(ExpectRoundTrip(dir.path), 1000u);
}

class CompiledRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(CompiledRoundTrip, ClassesCompiledForTheReleaseComeBackByteForByte) {
  TempDir dir;
  const std::string sources = FIXTURES;
  const std::string javac = std::string(JAVAC) + " -g -d " + dir.path.string() + " " + GetParam() + " ";
  RunCommand(javac + sources + "/Features.java");
  // Only "--release 8" contains an 8, so Shapes and the modular sources are compiled for release
  // 17 alone.
  if (GetParam().find("8") == std::string::npos) {
    RunCommand(javac + sources + "/Shapes.java");
    RunCommand(javac + sources + "/modular/module-info.java " + sources + "/modular/org/verdalune/sample/Api.java");
  }
  EXPECT_GE(ExpectRoundTrip(dir.path), 4u) << "Features and its nested types at least";
}

INSTANTIATE_TEST_SUITE_P(Releases, CompiledRoundTrip, testing::Values("--release 8", "--release 17"),
                         [](const auto& info) { return "Release" + info.param.substr(10); });
}  // namespace
