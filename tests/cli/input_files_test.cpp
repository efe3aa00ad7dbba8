#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli_program.h"
#include "support/game_jar.h"

namespace fs = std::filesystem;

namespace {
// An input one byte past its cap, and the command that reads it.
struct OversizedInput {
  const char* name;
  const char* file;  // inside the game's folder
  uint64_t size;
  const char* arguments;  // after the program; ${dir} stands for the game's folder
  const char* cap;
};

void PrintTo(const OversizedInput& c, std::ostream* os) { *os << c.name; }

// A reader that took the file whole would fail under this cap. The sanitizers reserve more address
// space than any cap allows, so their build runs without one.
#if defined(VERDALUNE_SANITIZED)
const std::string kMemoryCap;
#else
const std::string kMemoryCap = "ulimit -v 2000000 && ";
#endif

std::string Expanded(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("${dir}")) != std::string::npos;) text.replace(at, 6, dir);
  return text;
}

class InputLimits : public testing::TestWithParam<OversizedInput> {
protected:
  static void SetUpTestSuite() {
    game = std::make_unique<TempDir>();
    const ShellRun compiled = CompileGame(*game);
    ASSERT_EQ(compiled.code, 0) << compiled.out;
    const ShellRun packed = PackGame(*game);
    ASSERT_EQ(packed.code, 0) << packed.out;
    fs::create_directories(game->file("Game.rus"));
    std::ofstream(game->file("Game.rus/a.rus"), std::ios::binary) << "[data]\r\n0=Privet\r\n";
  }
  static void TearDownTestSuite() { game.reset(); }

  static std::unique_ptr<TempDir> game;
};

std::unique_ptr<TempDir> InputLimits::game;

// The file is sparse: it takes no room on the disk, and a reader that read it whole before
// looking at its size would take gigabytes of memory and seconds.
TEST_P(InputLimits, AreRefusedByTheirSizeWithThePathAndTheCap) {
  const OversizedInput& c = GetParam();
  const std::string dir = game->path.string(), path = game->file(c.file), out = game->file("Out.jar");
  const bool existed = fs::exists(path);
  const std::vector<uint8_t> before = existed ? ReadFileBytes(path) : std::vector<uint8_t>{};
  { std::ofstream create(path, std::ios::binary | std::ios::app); }
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.size)), 0);

  const ShellRun run = RunShell(kMemoryCap + cli + " " + Expanded(c.arguments, dir));
  if (existed) {
    WriteFileBytes(path, before);
  } else {
    fs::remove(path);
  }
  EXPECT_NE(run.code, 0) << run.out;
  EXPECT_NE(run.out.find(path + ": Is larger than the " + c.cap), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(out)) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputLimits,
    testing::Values(OversizedInput{"Class", "Big.class", (uint64_t{64} << 20) + 1, "strings ${dir}/Big.class", "64 MiB"},
                    OversizedInput{"Jar", "Big.jar", (uint64_t{2112} << 20) + 1, "check ${dir}/Big.jar", "2112 MiB"},
                    OversizedInput{"Jad", "Game.jad", uint64_t{3} << 30, "apply ${dir}/Game.jar -o ${dir}/Out.jar", "4 MiB"},
                    OversizedInput{"SideFile", "Game.rus/a.rus", (uint64_t{256} << 20) + 1,
                                   "apply ${dir}/Game.jar -o ${dir}/Out.jar", "256 MiB"},
                    OversizedInput{"Catalog", "Game.po", (uint64_t{256} << 20) + 1,
                                   "apply ${dir}/Game.jar --po ${dir}/Game.po -o ${dir}/Out.jar", "256 MiB"}),
    [](const testing::TestParamInfo<OversizedInput>& info) { return std::string(info.param.name); });

// A class that is no regular file is refused at once for what it is, not as a stream that is missing.
TEST(InputFiles, ANamedPipeGivenAsAClassIsSaidToBeOne) {
  TempDir dir;
  const std::string pipe = dir.file("Pipe.class");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  for (const std::string& arguments : {"strings " + pipe, "apply " + pipe + " -o " + dir.file("Out.class")}) {
    const ShellRun run = RunShell("timeout 20 " + cli + " " + arguments);
    EXPECT_EQ(run.code, 1) << arguments;
    EXPECT_EQ(run.out, "verdalune-cli: Unable to read " + pipe + "\nverdalune-cli: " + pipe +
                           ": Is a named pipe, not a regular file\n")
        << arguments;
    EXPECT_FALSE(fs::exists(dir.file("Out.class")));
  }
}
}  // namespace
