#pragma once

// A small game built at test time the way Java ME games come: obfuscated classes a, b and c in
// the default package and one in a package, a picture, a JAD beside the jar, no META-INF/.
// Needs JAVAC and GAME_SOURCES defined by the test's build.

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/temp_dir.h"

struct ShellRun {
  int code = -1;
  std::string out;  // stdout and stderr together
};

inline ShellRun RunShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Compiles the game into `dir/classes`, with the picture beside the classes.
inline ShellRun CompileGame(const TempDir& dir) {
  const std::string classes = dir.file("classes");
  const std::string sources = GAME_SOURCES;
  ShellRun compiled = RunShell(std::string(JAVAC) + " -encoding UTF-8 -d " + Quoted(classes) + " " + sources + "/a.java " +
                               sources + "/b.java " + sources + "/c.java " + sources + "/com/x/B.java");
  std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 500; ++i) picture.push_back(static_cast<uint8_t>(i * 7 % 251));
  WriteFileBytes(classes + "/t0.png", picture);
  return compiled;
}

// Packs the compiled game into `dir/Game.jar` in an order that is not the names' order (c, a,
// com/x/B, the picture, b), with no folder entries, and writes `dir/Game.jad` describing it.
inline ShellRun PackGame(const TempDir& dir) {
  ShellRun packed = RunShell("cd " + Quoted(dir.file("classes")) + " && zip -q -X -D " + Quoted(dir.file("Game.jar")) +
                             " c.class a.class com/x/B.class t0.png b.class");
  const std::size_t size = ReadFileBytes(dir.file("Game.jar")).size();
  const std::string jad = "MIDlet-Name: Game\r\nMIDlet-Version: 1.0\r\nMIDlet-Jar-URL: Game.jar\r\nMIDlet-Jar-Size: " +
                          std::to_string(size) + "\r\nMIDlet-1: Game, /i.png, a\r\n";
  WriteFileBytes(dir.file("Game.jad"), {jad.begin(), jad.end()});
  return packed;
}

// Runs the class `a` of the game at `classPath`, its output in UTF-8.
inline ShellRun RunGame(const std::string& classPath) {
  return RunShell(std::string(JAVA) + " -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -cp " + Quoted(classPath) +
                  " a");
}
