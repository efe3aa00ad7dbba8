// The help of verdalune-cli and of each of its commands, its version, and the man page and the
// bash completion, which must say what the help says.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cli_program.h"
#include "support/game_jar.h"
#include "support/temp_dir.h"

namespace {
// code stays -1 when the child did not exit normally; out and err are kept separately.
struct Output {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs a shell command with stdout and stderr kept apart.
Output RunApart(const std::string& command) {
  // stderr is sent to a file in a temporary folder that lives only for this call. It is read after
  // pclose, when the command has finished writing.
  const TempDir dir;
  Output output;
  FILE* pipe = popen((command + " 2>" + Quoted(dir.file("err"))).c_str(), "r");
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.out.append(buffer, n);
  const int status = pclose(pipe);
  // A command ended by a signal reports -1 rather than a status.
  output.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(dir.file("err"));
  output.err.assign(std::istreambuf_iterator<char>(err), {});
  return output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Skips leading spaces and takes up to the next space: "  apply FILE" gives "apply". With no
// further space, the npos length takes the rest of the line.
std::string FirstWord(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  return line.substr(start, line.find(' ', start) - start);
}

// A command's help: its forms (after the program's name) and the names of its options.
struct CommandHelp {
  std::vector<std::string> forms;
  std::set<std::string> options;
};

// A form too long for a line goes on in lines indented further.
CommandHelp ParseCommandHelp(const std::string& help) {
  // The first empty line ends the forms, and options are collected only after the "Options:"
  // heading.
  CommandHelp parsed;
  bool inForms = true, inOptions = false;
  for (const std::string& line : Lines(help)) {
    if (line.empty()) inForms = false;
    const bool formStart = line.starts_with("Usage: verdalune-cli ") || line.starts_with("       verdalune-cli ");
    if (inForms && formStart) {
      // 21 is the length of "Usage: verdalune-cli " and also of the seven spaces plus
      // "verdalune-cli " that begin later forms, so both yield the text after the program name.
      parsed.forms.push_back(line.substr(21));
    } else if (inForms && line.starts_with("        ") && !parsed.forms.empty()) {
      parsed.forms.back() += " " + line.substr(line.find_first_not_of(' '));
    }
    if (line == "Options:") inOptions = true;
    // An option line starts with two spaces and a dash, and its first word is the option: "  -o
    // FILE" gives "-o".
    if (inOptions && line.starts_with("  -")) parsed.options.insert(FirstWord(line));
  }
  return parsed;
}

std::set<std::string> OptionsOf(const std::string& form) {
  std::set<std::string> options;
  // Brackets and bars become spaces, so "[--all|--po FILE]" yields "--all" and "--po".
  std::istringstream words(std::regex_replace(form, std::regex(R"([\[\]|])"), " "));
  for (std::string word; words >> word;) {
    if (word.starts_with("-")) options.insert(word);
  }
  return options;
}

// The words of a form that are typed as they stand: "memory import" of "memory import FILE.tmx".
std::vector<std::string> LiteralWords(const std::string& form) {
  std::vector<std::string> literal;
  std::istringstream words(form);
  // Stops at the first word that is not lowercase letters and hyphens, so placeholders like
  // FILE.tmx end the list.
  for (std::string word; words >> word && std::regex_match(word, std::regex("[a-z][a-z-]*"));) literal.push_back(word);
  return literal;
}

// The commands the program's help lists, in its order.
std::vector<std::string> ListedCommands() {
  // Only entries after "Commands:" count. Entries are indented exactly two spaces, and a command
  // spread over consecutive lines is taken once.
  const Output help = RunApart(cli + " --help");
  std::vector<std::string> commands;
  bool inCommands = false;
  for (const std::string& line : Lines(help.out)) {
    if (line == "Commands:") inCommands = true;
    const bool entry = line.starts_with("  ") && line[2] != ' ';
    if (inCommands && entry && (commands.empty() || commands.back() != FirstWord(line))) {
      commands.push_back(FirstWord(line));
    }
  }
  return commands;
}

TEST(Help, TheProgramsHelpListsTheCommandsOnStdout) {
  const Output help = RunApart(cli + " --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: verdalune-cli COMMAND")) << help.out;
  for (const std::string spelled : {"-h", "help"}) {
    const Output same = RunApart(cli + " " + spelled);
    EXPECT_EQ(same.code, 0) << spelled;
    EXPECT_EQ(same.out, help.out) << spelled;
  }
  const std::vector<std::string> commands = ListedCommands();
  for (const char* command : {"check", "strings", "apply", "check-translations", "export", "import", "carry",
                              "memory", "pretranslate"}) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), command), commands.end()) << command;
  }
  // Every line of the program's help must fit in 79 columns.
  for (const std::string& line : Lines(help.out)) EXPECT_LE(line.size(), 79u) << line;
}

TEST(Help, EachCommandHasItsOwnHelpHoweverItIsAsked) {
  const std::string programHelp = RunApart(cli + " --help").out;
  for (const std::string& command : ListedCommands()) {
    const Output help = RunApart(cli + " " + command + " --help");
    EXPECT_EQ(help.code, 0) << command << ": " << help.err;
    EXPECT_EQ(help.err, "") << command;
    EXPECT_TRUE(help.out.starts_with("Usage: verdalune-cli " + command + " ")) << help.out;
    EXPECT_NE(help.out, programHelp) << command;
    // -h, "help COMMAND" and --help after a positional argument must all print the same text as
    // COMMAND --help.
    for (const std::string& spelled : {command + " -h", "help " + command, command + " Game.jar --help"}) {
      const Output same = RunApart(cli + " " + spelled);
      EXPECT_EQ(same.code, 0) << spelled;
      EXPECT_EQ(same.out, help.out) << spelled;
    }
  }
}

TEST(Help, AskingForHelpDoesNothingElse) {
  const TempDir dir;
  // --help after complete apply arguments must still only print help. The folder staying empty
  // shows that nothing was written.
  const Output help = RunApart(cli + " apply " + Quoted(dir.file("A.class")) + " -o " + Quoted(dir.file("Out.class")) + " --help");
  EXPECT_EQ(help.code, 0) << help.err;
  EXPECT_EQ(dir.entries(), 0u);
}

TEST(Help, ACommandsOptionsAreTheOnesItsFormsTake) {
  for (const std::string& command : ListedCommands()) {
    const CommandHelp help = ParseCommandHelp(RunApart(cli + " " + command + " --help").out);
    ASSERT_FALSE(help.forms.empty()) << command;
    std::set<std::string> inForms;
    for (const std::string& form : help.forms) {
      EXPECT_TRUE(form.starts_with(command + " ")) << form;
      // The options under "Options:" must equal the union of those in all forms, with none missing
      // from either side.
      inForms.merge(OptionsOf(form));
    }
    EXPECT_EQ(help.options, inForms) << command;
  }
}

TEST(Help, AMisusedCommandShowsItsOwnFormsOnStderr) {
  // Each case is too short or too long for its command. Misuse exits 2 with an empty stdout, and
  // stderr carries the command's own usage and a pointer to its --help, but not the program's
  // command list.
  for (const std::string arguments : {"strings", "apply A.class", "memory merge a.tmx", "check-translations a b"}) {
    const Output misused = RunApart(cli + " " + arguments);
    const std::string command = FirstWord(arguments);
    EXPECT_EQ(misused.code, 2) << arguments;
    EXPECT_EQ(misused.out, "") << arguments;
    EXPECT_NE(misused.err.find("\nUsage: verdalune-cli " + command + " "), std::string::npos) << misused.err;
    EXPECT_NE(misused.err.find("verdalune-cli " + command + " --help"), std::string::npos) << misused.err;
    EXPECT_EQ(misused.err.find("Commands:"), std::string::npos) << "not the whole help: " << misused.err;
  }
}

TEST(Version, BothProgramsPrintTheProjectsVersionOnStdout) {
  const Output version = RunApart(cli + " --version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("verdalune-cli ") + PROJECT_VERSION + "\n");
  EXPECT_EQ(version.err, "");
#ifdef VERDALUNE_APP
  // No display: help and version come before the window needs one.
  const std::string app = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + VERDALUNE_APP;
  // The GUI check runs only where it was built, with the display variables unset, so version and
  // help must not need a window.
  const Output appVersion = RunApart(app + " --version");
  EXPECT_EQ(appVersion.code, 0) << appVersion.err;
  EXPECT_EQ(appVersion.out, std::string("Verdalune ") + PROJECT_VERSION + "\n");
  for (const char* asked : {" --help", " -h"}) {
    const Output appHelp = RunApart(app + asked);
    EXPECT_EQ(appHelp.code, 0) << appHelp.err;
    EXPECT_NE(appHelp.out.find("--version"), std::string::npos) << appHelp.out;
    EXPECT_NE(appHelp.out.find("[file]"), std::string::npos) << appHelp.out;
  }
#endif
}

// The man page's section of each command, with troff's "\-" read as "-".
std::map<std::string, std::string> ManPageSections() {
  // Sections run from ".SH COMMANDS" to the next ".SH". Each starts at a ".SS" line whose name
  // follows the five characters "\n.SS ", and it ends at the next ".SS" or at the end of COMMANDS.
  const std::string page = std::regex_replace(ReadText(CLI_MAN_PAGE), std::regex(R"(\\-)"), "-");
  std::map<std::string, std::string> sections;
  const std::size_t commands = page.find("\n.SH COMMANDS\n");
  const std::size_t end = page.find("\n.SH ", commands + 1);
  for (std::size_t at = page.find("\n.SS ", commands); at < end; at = page.find("\n.SS ", at + 1)) {
    const std::size_t nameEnd = page.find('\n', at + 1);
    const std::size_t next = std::min(page.find("\n.SS ", at + 1), end);
    sections[page.substr(at + 5, nameEnd - at - 5)] = page.substr(nameEnd, next - nameEnd);
  }
  return sections;
}

TEST(ManPage, DescribesEachCommandAndEachOfItsOptions) {
  const std::map<std::string, std::string> sections = ManPageSections();
  const std::vector<std::string> commands = ListedCommands();
  EXPECT_EQ(sections.size(), commands.size());
  for (const std::string& command : commands) {
    ASSERT_TRUE(sections.count(command)) << command;
    const std::string& section = sections.at(command);
    for (const std::string& option : ParseCommandHelp(RunApart(cli + " " + command + " --help").out).options) {
      // An option counts as described when a .TP entry names it in bold, alone or with a marked-up
      // argument.
      const bool described = section.find("\n.TP\n.B " + option + "\n") != std::string::npos ||
                             section.find("\n.TP\n.BI " + option + " ") != std::string::npos;
      EXPECT_TRUE(described) << command << " " << option;
    }
  }
}

// What the completion offers for the words typed, the last being the one completed, in `dir`.
std::set<std::string> Completions(const std::vector<std::string>& words, const std::string& dir = ".") {
  std::string quoted;
  for (const std::string& word : words) quoted += " " + Quoted(word);
  // Sources the completion script and finds the function registered for verdalune-cli through
  // complete -F. ${function%% *} drops whatever follows its name. COMP_WORDS and COMP_CWORD then
  // make the last word the one completed, and COMPREPLY is printed one per line.
  const std::string script =
      R"(source "$1"; shift; registered=$(complete -p verdalune-cli) || exit 1; function=${registered##*-F }; )"
      R"(COMP_WORDS=(verdalune-cli "$@"); COMP_CWORD=$#; ${function%% *}; printf "%s\n" "${COMPREPLY[@]}")";
  // "_" fills $0, so the script file is $1 and the typed words follow. cd sets the folder file
  // names are completed in.
  const Output run = RunApart("cd " + Quoted(dir) + " && bash -c " + Quoted(script) + " _ " + Quoted(CLI_COMPLETION) + quoted);
  EXPECT_EQ(run.code, 0) << run.err;
  std::set<std::string> offered;
  for (const std::string& line : Lines(run.out)) {
    if (!line.empty()) offered.insert(line);
  }
  return offered;
}

TEST(Completion, OffersTheCommandsAndEachFormsOptions) {
  const std::vector<std::string> commands = ListedCommands();
  std::set<std::string> expected(commands.begin(), commands.end());
  // The first word offers every listed command, plus help, --help and --version; after "help" only
  // the commands are offered.
  expected.insert({"help", "--help", "--version"});
  EXPECT_EQ(Completions({""}), expected);
  EXPECT_EQ(Completions({"help", ""}), std::set<std::string>(commands.begin(), commands.end()));

  // Forms that start with the same words take the options of them all.
  std::map<std::vector<std::string>, std::set<std::string>> optionsAfter;
  for (const std::string& command : commands) {
    for (const std::string& form : ParseCommandHelp(RunApart(cli + " " + command + " --help").out).forms) {
      // Forms keyed by the same literal words share one entry, so "memory import" and "memory
      // export" are keyed apart, while a command's plain forms merge their options. Every entry
      // also offers --help.
      std::set<std::string>& options = optionsAfter[LiteralWords(form)];
      options.merge(OptionsOf(form));
      options.insert("--help");
    }
  }
  for (const auto& [typed, options] : optionsAfter) {
    std::vector<std::string> words = typed;
    // A lone "-" is the word completed, so only options are expected.
    words.push_back("-");
    EXPECT_EQ(Completions(words), options) << typed.front();
  }
}

TEST(Completion, OffersLanguagesEncodingsAndFileNames) {
  const std::set<std::string> languages = Completions({"strings", "--lang", ""});
  for (const char* language : {"ru", "de", "pt-BR", "zh-CN"}) EXPECT_TRUE(languages.count(language)) << language;
  EXPECT_EQ(Completions({"import", "game.po", "Game.jar", "--encoding", ""}),
            (std::set<std::string>{"utf-8", "windows-1251"}));

  const TempDir dir;
  // The empty files give file-name completion something to match by prefix; the "G" and "g"
  // prefixes each pick one file.
  std::ofstream(dir.file("Game.jar")) << "";
  std::ofstream(dir.file("game.po")) << "";
  EXPECT_EQ(Completions({"strings", "G"}, dir.path), std::set<std::string>{"Game.jar"});
  EXPECT_EQ(Completions({"apply", "Game.jar", "--po", "g"}, dir.path), std::set<std::string>{"game.po"});
  EXPECT_EQ(Completions({"memory", "export", "-o", "G"}, dir.path), std::set<std::string>{"Game.jar"});
}
}  // namespace
