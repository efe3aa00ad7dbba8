#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "support/temp_dir.h"

// gettext's tools for the catalog tests.

inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a program with its arguments; its error output goes to `errors`. The exit status.
inline int RunTool(std::initializer_list<std::string> words, const std::string& errors) {
  std::string command;
  for (const std::string& word : words) command += ShellQuoted(word) + " ";
  command += "2>" + ShellQuoted(errors);
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
