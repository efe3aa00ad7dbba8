#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/heap.h"

namespace {
constexpr const char* Usage =
    "Usage: verdalune-cli COMMAND ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  check PATH...                 load and rewrite in memory every .class under the given files and\n"
    "                                folders and every class of a given .jar, and report each one that\n"
    "                                does not come out identical\n"
    "  strings PATH                  list the string literals: position, Utf8 index, text (UTF-8); for a\n"
    "                                jar or a folder each line starts with the class's path inside it\n"
    "  strings --context PATH        the same with two more columns: the literal's kind (text,\n"
    "                                technical, unknown) and its uses (class.method → owner.name)\n"
    "  strings --json PATH           one JSON document: each class's path and each literal's position,\n"
    "                                Utf8 index, text, kind, uses and current translation\n"
    "  apply CLASS [SIDEFILE] -o OUT write CLASS with the translations of SIDEFILE (default: the\n"
    "        [--ignore-unknown-keys] class's .rus file) to OUT, which may be CLASS itself; keys of the\n"
    "                                side file that are no position of the class stop it, unless\n"
    "                                --ignore-unknown-keys is given; a translation made for another\n"
    "                                text than the literal's is never applied, and stops it too\n"
    "  apply GAME.jar [SIDEFOLDER]   write the jar with the translations of the side files under\n"
    "        -o OUT.jar              SIDEFOLDER (default: GAME.rus) to OUT.jar, and its JAD beside it\n"
    "  check-translations PATH       report translations that are probably wrong: one text translated\n"
    "                                two ways, technical literals translated, characters the side file\n"
    "                                cannot hold, format markers, line breaks or edge spaces lost or\n"
    "                                gained, translations much longer than the text; exits 1 when it\n"
    "                                finds any\n"
    "  apply PATH --po CATALOG       write the class or jar translated by the PO catalog alone, without\n"
    "        -o OUT                  side files\n"
    "  export PATH -o CATALOG        write a PO catalog of the literals to translate (text and unknown;\n"
    "        [--all] [--translated]  --all adds the technical and debug ones), one message per literal\n"
    "        [--by-text]             \"class:position\", flagged c-format or java-format where it is\n"
    "                                one; --translated fills in the current translations, fuzzy where\n"
    "                                they need review; --by-text writes one message per distinct text\n"
    "                                of a kind, its literals in \"at:\" comments\n"
    "  import CATALOG PATH           write the catalog's translations into the side files of PATH;\n"
    "        [--encoding utf-8]      fuzzy messages give translations that need review (--skip-fuzzy\n"
    "        [--lossy] [--skip-fuzzy] skips them); empty messages are skipped, and a message whose text\n"
    "                                is no longer the literal's; a message made by text goes to every\n"
    "                                literal of that text that is not technical; characters a\n"
    "                                Windows-1251 side file cannot hold stop it unless --lossy is given;\n"
    "                                --encoding utf-8 makes new side files UTF-8\n"
    "  carry OLD NEW [--dry-run]     write the side files of NEW, a new version of the game OLD (each a\n"
    "                                class, folder or jar), with OLD's translations matched by text and\n"
    "                                kind: a text with one place on each side, or whose place's class\n"
    "                                matches, carries over as it is, any other to review; translations\n"
    "                                NEW has stay; prints carried, to review, new and gone\n"
    "  memory import FILE.tmx        add the translations of a TMX file to the translation memory;\n"
    "        [--memory FILE]         a file that is not TMX adds nothing\n"
    "  memory export -o FILE.tmx     write the translation memory as a TMX file\n"
    "        [--memory FILE]         (--memory: another memory than the user's own, kept in\n"
    "                                $XDG_DATA_HOME/verdalune/memory.sqlite)\n"
    "  pretranslate PATH [--fuzzy]   fill the untranslated literals to translate of PATH (a class,\n"
    "        [--memory FILE]         folder or jar) from the translation memory, in their side files:\n"
    "                                those of the same text, and with --fuzzy the most similar one's\n"
    "                                (at least 75 %), to review\n"
    "  --help                        show this text\n";
}  // namespace

int UsageError(const std::string& problem) {
  std::cerr << "verdalune-cli: " << problem << "\n\n" << Usage;
  return 2;
}

int Failure(const Error& error) {
  std::cerr << "verdalune-cli: " << error.message << "\n";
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

int main(int argc, char** argv) {
  PrepareBatchHeap();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command given");
  const std::string& command = args.front();
  const std::span<const std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << Usage;
    return 0;
  }
  if (command == "check") return RunCheck(rest);
  if (command == "strings") return RunStrings(rest);
  if (command == "apply") return RunApply(rest);
  if (command == "check-translations") return RunCheckTranslations(rest);
  if (command == "export") return RunExport(rest);
  if (command == "import") return RunImport(rest);
  if (command == "carry") return RunCarry(rest);
  if (command == "memory") return RunMemory(rest);
  if (command == "pretranslate") return RunPretranslate(rest);
  return UsageError("unknown command '" + command + "'");
}
