/*
 * Program entry point. It prepares the heap and then sends the first argument to the matching
 * entry in the command table, handing the command the rest of the arguments. Help flags become
 * help text, and any exception becomes exit code 1. Exit codes follow one rule: 0 for success, 1
 * for a failure, 2 for a usage error.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/heap.h"

int UsageError(const std::string& problem) {
  std::cerr << "verdalune-cli: " << problem << "\n";
  return 2;
}

int Failure(const Error& error) {
  std::cerr << "verdalune-cli: " << error.message << "\n";
  // The detail, often a path, goes on its own second line, and only when it is not empty.
  if (!error.detail.empty()) std::cerr << "verdalune-cli: " << error.detail << "\n";
  return 1;
}

void TellRecovered(const Document& document) {
  for (const std::string& notice : document.recoveryNotices()) std::cerr << "verdalune-cli: " << notice << "\n";
}

void TellOpenProblems(const Document& document) {
  TellRecovered(document);
  for (const OpenProblem& problem : document.problems()) {
    std::cerr << "verdalune-cli: " << problem.className << ": " << problem.error.describe() << "\n";
  }
}

namespace {
bool AsksForHelp(std::span<const std::string> args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

int Run(const CommandEntry& command, std::span<const std::string> args) {
  if (AsksForHelp(args)) {
    PrintCommandHelp(std::cout, command);
    return 0;
  }
  const int code = command.run(args);
  // Every command returns 2 for a usage error, so the command's usage is printed after its
  // message.
  if (code == 2) PrintCommandUsage(std::cerr, command);
  return code;
}

int ProgramUsageError(const std::string& problem) {
  UsageError(problem);
  PrintUsage(std::cerr);
  return 2;
}

int RunProgram(const std::vector<std::string>& args) {
  if (args.empty()) return ProgramUsageError("no command given");
  const std::string& command = args.front();
  const std::span<const std::string> rest(args.begin() + 1, args.end());
  const bool help = command == "help";
  // "help" with nothing after it prints the program's help, the same as --help.
  if (command == "--help" || command == "-h" || (help && rest.empty())) {
    PrintHelp(std::cout);
    return 0;
  }
  if (command == "--version") {
    std::cout << "verdalune-cli " << VERDALUNE_VERSION << "\n";
    return 0;
  }
  // `help COMMAND` is `COMMAND --help`.
  const std::string& name = help ? rest.front() : command;
  const CommandEntry* entry = FindCommand(name);
  if (!entry) return ProgramUsageError("unknown command '" + name + "'");
  if (help) {
    PrintCommandHelp(std::cout, *entry);
    return 0;
  }
  return Run(*entry, rest);
}

// Whatever a command lets out (memory running out, say) ends the run with a message and exit 1,
// never with an abort and a core.
int RunCaught(int argc, char** argv) {
  try {
    // argv[0], the program name, is dropped, so the command name comes first.
    return RunProgram(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    return Failure(Error{"The command stopped on an unexpected error", error.what()});
  } catch (...) {
    return Failure(Error{"The command stopped on an unexpected error", {}});
  }
}
}  // namespace

int main(int argc, char** argv) {
  // The heap is prepared before any command runs, so every allocation uses the settings made
  // there.
  PrepareBatchHeap();
  return RunCaught(argc, argv);
}
