#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OptionHelp {
  std::string_view name;  // with its argument, as typed: "-o OUT", "--all"
  std::string_view meaning;
};

// One command of verdalune-cli: what runs it and everything its help says. The overall help, the
// command's own help, the man page and the completion all follow these entries.
struct CommandEntry {
  std::string_view name;
  int (*run)(std::span<const std::string> args);
  std::vector<std::string_view> forms;  // each a synopsis after the program's name
  std::string_view summary;             // a line for the list of commands
  std::string_view description;         // what it does and its exit codes, for its own help
  std::vector<OptionHelp> options;
};

const std::vector<CommandEntry>& Commands();
const CommandEntry* FindCommand(std::string_view name);

void PrintHelp(std::ostream& out);
void PrintCommandHelp(std::ostream& out, const CommandEntry& command);
// The command's forms and where to learn more, after a usage error.
void PrintCommandUsage(std::ostream& out, const CommandEntry& command);
// The program's forms and where to learn more, after a usage error outside any command.
void PrintUsage(std::ostream& out);
