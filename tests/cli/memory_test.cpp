#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_program.h"
#include "support/game_jar.h"

namespace fs = std::filesystem;

namespace {
// A class of `literals` String constants of `length` bytes each, and nothing else.
std::vector<uint8_t> LiteralClass(const std::string& name, std::size_t literals, std::size_t length) {
  std::vector<uint8_t> bytes;
  const auto u1 = [&](std::size_t v) { bytes.push_back(static_cast<uint8_t>(v)); };
  const auto u2 = [&](std::size_t v) { u1(v >> 8), u1(v); };
  const auto utf8 = [&](const std::string& text) {
    u1(1), u2(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
  };
  for (const std::size_t v : {0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 49}) u1(v);
  u2(5 + 2 * literals);
  utf8(name), u1(7), u2(1), utf8("java/lang/Object"), u1(7), u2(3);
  for (std::size_t i = 0; i < literals; ++i) {
    utf8(std::string(length, static_cast<char>('a' + i % 26)));
    u1(8), u2(5 + 2 * i);
  }
  for (const std::size_t v : {0x21, 2, 4, 0, 0, 0, 0}) u2(v);
  return bytes;
}

// The most memory the command held at once, in bytes; its output goes to /dev/null.
std::size_t PeakMemory(const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(cli.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(cli.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// A game is worked through a class at a time: listing or exporting one many times the size of its
// largest class takes memory for that class, not for the game.
TEST(GameMemory, ListingsAndExportFollowTheLargestClass) {
#ifdef VERDALUNE_SANITIZED
  GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#endif
  TempDir dir;
  constexpr std::size_t kClasses = 16, kLiterals = 30, kLength = 60000;
  fs::create_directories(dir.file("classes"));
  for (std::size_t i = 0; i < kClasses; ++i) {
    const std::string name = "c" + std::to_string(i);
    WriteFileBytes(dir.file("classes/" + name + ".class"), LiteralClass(name, kLiterals, kLength));
  }
  const std::size_t largest = fs::file_size(dir.file("classes/c0.class"));
  const std::string game = dir.file("Big.jar");
  ASSERT_EQ(RunShell("cd " + Quoted(dir.file("classes")) + " && zip -q -X " + Quoted(game) + " *.class").code, 0);
  // The bench allows 64 MB over three times the largest class; this game of 29 MB is small enough
  // that half of that already tells a hold of the whole game (its texts alone take 58 MB in UTF-16).
  const std::size_t bound = 3 * largest + (std::size_t{32} << 20);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"strings", game},
                                               std::vector<std::string>{"strings", "--json", game},
                                               std::vector<std::string>{"export", game, "-o", dir.file("big.pot")}}) {
    const std::size_t peak = PeakMemory(args);
    EXPECT_LT(peak, bound) << args[1] << ": " << (peak >> 20) << " MB for a game of " << (kClasses * largest >> 20)
                           << " MB whose largest class is " << (largest >> 20) << " MB";
  }
  // Written a batch at a time, the catalog is still one catalog with every literal once.
  const std::string catalog = Quoted(dir.file("big.pot"));
  const ShellRun checked = RunShell("msgfmt --check -o /dev/null " + catalog + " && grep -c '^msgctxt' " + catalog);
  EXPECT_EQ(checked.out, std::to_string(kClasses * kLiterals) + "\n");
}
}  // namespace
