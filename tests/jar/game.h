#pragma once

// A small game built at test time the way Java ME games come: obfuscated classes a, b and c in
// the default package, a picture, no META-INF/, packed by the zip or jar tools.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "jar/jar.h"
#include "support/temp_dir.h"

// Runs a shell command; its output, with the exit status on failure.
inline std::string Shell(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::array<char, 4096> chunk;
  while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  const int result = pclose(pipe);
  if (status != nullptr) {
    *status = result;
  } else {
    EXPECT_EQ(result, 0) << command << "\n" << output;
  }
  return output;
}

inline std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Compiles the game's classes into `dir/classes`, with the picture beside them.
inline std::string CompileGame(const TempDir& dir) {
  const std::string classes = dir.file("classes");
  Shell(std::string(JAVAC) + " -d " + Quote(classes) + " " FIXTURES "/game/a.java " FIXTURES "/game/b.java " FIXTURES
      "/game/c.java");
  std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 3000; ++i) picture.push_back(static_cast<uint8_t>(i * 7 % 251));
  WriteFileBytes(classes + "/t0.png", picture);
  return classes;
}

// The class b compiled from a second source whose text differs.
inline std::vector<uint8_t> ChangedClassB(const TempDir& dir) {
  const std::string out = dir.file("changed");
  Shell(std::string(JAVAC) + " -d " + Quote(out) + " -cp " + Quote(dir.file("classes")) + " " FIXTURES "/changed/b.java");
  return ReadFileBytes(out + "/b.class");
}

inline Jar OpenJar(const std::vector<uint8_t>& bytes) {
  Result<Jar> jar = Jar::Open(bytes);
  EXPECT_TRUE(jar.ok()) << (jar.ok() ? "" : jar.error().describe());
  return std::move(jar).value();
}
