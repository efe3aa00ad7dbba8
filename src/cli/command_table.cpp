/*
 * Holds the table of every command of the program, with the function that runs each and the texts
 * of its help, and prints from it the general help, a command's own help and the short usage shown
 * after a usage error. Commands() builds the table once and FindCommand searches it by name;
 * PrintHelp walks every entry, so a command added to the table appears in the list. All help text
 * goes through Wrap, which breaks it into lines of at most kWidth columns, counting UTF-8 code
 * points rather than bytes, with one indent for the first line and a hanging one for the rest.
 */
#include "cli/command_table.h"

#include <algorithm>

#include "cli/commands.h"

namespace {
// The program's name as printed in every usage line; PrintForms adds its length (13 columns) to
// find where a command's name starts.
constexpr std::string_view kProgram = "verdalune-cli";
// Wrap ends a line once the next word would take it past this column; a line of exactly 79 columns
// is kept.
constexpr std::size_t kWidth = 79;

// The meaning of --lang, shared by every command's options except export, which has its own text
// because there --lang also fills the catalog's headers; changing it changes the help of all the
// others at once.
constexpr std::string_view kLang =
    "the target language, a tag such as de, pt-BR or zh-CN (default ru), which picks the side files: "
    "Game.rus/ beside a jar and Class.rus beside a class for ru, Game.CODE/ and Class.CODE.rus for any "
    "other language";

// Writes `text` in lines of at most kWidth columns (a word longer than that stands alone), the
// first starting with `indent` spaces, the others with `hanging`. Widths count code points, so that
// Cyrillic and arrows line up.
void Wrap(std::ostream& out, std::string_view text, std::size_t indent, std::size_t hanging) {
  // Counts the bytes that do not have the form 10xxxxxx, that is every byte but UTF-8 continuation
  // bytes, so each code point counts once: the arrow → (three bytes) and a Cyrillic letter (two
  // bytes) are each one column.
  const auto columns = [](std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  // Columns already taken on the current line, the indent included; zero means nothing has been
  // written on it yet.
  std::size_t used = 0;
  while (!text.empty()) {
    // "[--lang CODE]" stays on one line.
    const std::size_t from = text.starts_with('[') ? std::min(text.find(']'), text.size()) : 0;
    // The word ends at the first space at or after `from`: for "[--context | --json] PATH", from
    // is the index of "]" and the word is the whole bracket; with no "]" left, from is the text's
    // size and the rest of the text becomes one word.
    const std::size_t end = std::min(text.find(' ', from), text.size());
    const std::string_view word = text.substr(0, end);
    // Drops the word and the space after it; at the end of the text end equals its size, and the
    // min keeps remove_prefix from going past it.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Several spaces in a row yield empty words, which are skipped, so words come out separated by
    // single spaces.
    if (word.empty()) continue;
    // Breaks only when the line already holds a word, so a word wider than kWidth goes on a line
    // of its own; with used at 75, a 4-column word (75 + 1 + 4 = 80) moves down and a 3-column one
    // (79) stays.
    if (used > 0 && used + 1 + columns(word) > kWidth) {
      out << '\n';
      used = 0;
      // From the second line on, every line starts at the hanging indent.
      indent = hanging;
    }
    if (used == 0) {
      out << std::string(indent, ' ') << word;
      // The indent is counted in used so that the width test for the next word includes it.
      used = indent + columns(word);
    } else {
      out << ' ' << word;
      used += 1 + columns(word);
    }
  }
  // Ends the last line; an empty text still prints one empty line.
  out << '\n';
}

// The same indent for every line, as used for summaries, descriptions and option meanings.
void Wrap(std::ostream& out, std::string_view text, std::size_t indent) { Wrap(out, text, indent, indent); }

// A form too long for a line goes on under its command's name.
void PrintForms(std::ostream& out, const CommandEntry& command) {
  // The column after "Usage: verdalune-cli ", 7 + 13 + 1 = 21, where the command's name starts on
  // the first line; continuation lines of every form hang there.
  const std::size_t nameColumn = std::string_view("Usage: ").size() + kProgram.size() + 1;
  for (std::size_t i = 0; i < command.forms.size(); ++i) {
    const std::string form = std::string(kProgram) + ' ' + std::string(command.forms[i]);
    // The first form carries the "Usage: " prefix; the others start at column 7, so that their
    // program name sits under the first one's.
    if (i == 0) {
      Wrap(out, "Usage: " + form, 0, nameColumn);
    } else {
      Wrap(out, form, 7, nameColumn);
    }
  }
}
}  // namespace

// Returns one table built on the first call; as a function-local static it is constructed once
// even with several threads, and the references and pointers handed out stay valid until the
// program ends. The order of the entries is the order PrintHelp lists the commands in.
const std::vector<CommandEntry>& Commands() {
  // Each entry gives, in order, the name typed on the command line, the function that runs it, its
  // synopsis forms, its summary, its description and its options; each form is printed on lines of
  // its own.
  static const std::vector<CommandEntry> commands{
      {"check",
       RunCheck,
       {"check PATH..."},
       "load and rewrite in memory every class of the given files, folders and jars, and report each "
       "one that does not come out identical",
       "Loads every .class under the given files and folders and every class of a given .jar, writes it "
       "back in memory and compares it with what was read. Prints one line per class that differs or "
       "fails (a jar's class as Game.jar!a.class), then how many were checked, identical, different and "
       "failed. Exits 0 when every class is identical, 1 otherwise.",
       {}},
      {"strings",
       RunStrings,
       {"strings [--context | --json] [--lang CODE] PATH"},
       "list the string literals of a class, folder or jar",
       "Lists the string literals of a class, folder or jar, one line per literal: position, Utf8 index "
       "and text (UTF-8, with backslash, tab, CR, LF and NUL escaped), separated by tabs. For a jar or a "
       "folder each line starts with the class's path inside it. Exits 1 when a class does not load; "
       "the rest is still listed.",
       {{"--context",
         "two more columns: the literal's kind (text, technical, debug or unknown) and its uses "
         "(class.method → owner.name)"},
        {"--json",
         "one JSON document instead: each class's path and each literal's position, Utf8 index, text, "
         "kind, uses, translation and whether it needs review"},
        {"--lang CODE", kLang}}},
      {"apply",
       RunApply,
       {"apply CLASS [SIDEFILE] -o OUT [--ignore-unknown-keys] [--lang CODE]",
        "apply GAME.jar [SIDEFOLDER] -o OUT.jar [--ignore-unknown-keys] [--lang CODE]",
        "apply PATH --po CATALOG -o OUT"},
       "write a class or a game with its translations",
       "Writes CLASS with the translations of SIDEFILE (default: the class's side file) to OUT, which "
       "may be CLASS itself. For a jar, writes the game with the translations of the side files under "
       "SIDEFOLDER (default: the game's side folder) to OUT.jar, and its JAD beside it with the new size "
       "and name. A translation made for another text than the literal's is never applied. Nothing is "
       "written when the class, a side file or a translation cannot be used. Exits 0 when it wrote OUT, "
       "1 otherwise.",
       {{"-o OUT", "where the translated class or game goes; it is written atomically"},
        {"--po CATALOG", "take the translations from a PO catalog alone, without side files; fuzzy messages are "
                         "left out"},
        {"--ignore-unknown-keys",
         "write the rest when keys of a side file are no position of the class, and still exit 1"},
        {"--lang CODE", kLang}}},
      {"check-translations",
       RunCheckTranslations,
       {"check-translations [--lang CODE] PATH"},
       "report translations that are probably wrong",
       "Reports translations that are probably wrong, one line per finding (class:position: what): one "
       "text translated two ways, technical literals translated, characters the side file, the game's "
       "charset or its font cannot hold, format markers, line breaks or edge spaces lost or gained, "
       "translations much longer than the text. Exits 1 when it finds any or a class does not load.",
       {{"--lang CODE", kLang}}},
      {"export",
       RunExport,
       {"export PATH -o CATALOG [--all] [--translated] [--by-text] [--lang CODE]"},
       "write a PO catalog of the literals to translate",
       "Writes a PO catalog of the literals of a class, folder or jar that are to translate (text and "
       "unknown), one message per literal with the context class:position, flagged c-format or "
       "java-format where it is one. Exits 1 when the catalog cannot be written.",
       {{"-o CATALOG", "the catalog to write: a .po, or a .pot template"},
        {"--all", "technical and debug literals too"},
        {"--translated", "fill in the current translations, fuzzy where they need review"},
        {"--by-text", "one message per distinct text of a kind, its literals in \"at:\" comments"},
        {"--lang CODE", "the catalog's language, for its Language and Plural-Forms headers; and "
                        "the target language: a tag such as de, pt-BR or zh-CN (default ru), which picks "
                        "the side files --translated reads (Game.rus/ and Class.rus for ru, Game.CODE/ and "
                        "Class.CODE.rus for any other language)"}}},
      {"import",
       RunImport,
       {"import CATALOG PATH [--encoding ENCODING] [--lossy] [--skip-fuzzy] [--lang CODE]"},
       "write a PO catalog's translations into the side files",
       "Writes the translations of a PO catalog into the side files of a class, folder or jar, matched "
       "by context. Fuzzy messages give translations that need review; empty messages are skipped, and "
       "a message whose text is no longer the literal's. A message of a catalog made by text goes to "
       "every literal of that text that is not technical. Exits 1 for a bad catalog, a translation too "
       "long for a class, or characters lost without --lossy; nothing is written then. Exits 1 too when "
       "translations of texts that cannot be written back were left out; the rest is written.",
       {{"--encoding ENCODING",
         "utf-8 or windows-1251: the encoding of new side files (default windows-1251 for ru, utf-8 for "
         "any other language); existing side files keep theirs"},
        {"--lossy", "write even when a Windows-1251 side file cannot hold some characters of a translation"},
        {"--skip-fuzzy", "skip fuzzy messages"},
        {"--lang CODE", kLang}}},
      {"carry",
       RunCarry,
       {"carry OLD NEW [--dry-run] [--lang CODE]"},
       "give a new build of a game the translations of an old one",
       "Writes the side files of NEW, a new build of the game OLD (each a class, folder or jar), with "
       "OLD's translations matched by text and kind: a text with one place on each side, or whose "
       "place's class matches, carries over as it is, any other to review. Translations NEW has stay. "
       "Prints how many were carried, to review, new and gone. Exits 1 when either cannot be opened or "
       "a side file cannot be written.",
       {{"--dry-run", "print the counts and write nothing"}, {"--lang CODE", kLang}}},
      {"memory",
       RunMemory,
       {"memory import FILE.tmx [--memory FILE]", "memory export -o FILE.tmx [--memory FILE]"},
       "exchange the translation memory with TMX files",
       "import adds the translations of a TMX file to the translation memory; a file that is not TMX "
       "adds nothing. export writes the translation memory as a TMX file. Exits 1 for a bad file or a "
       "memory that cannot be opened.",
       {{"-o FILE.tmx", "the TMX file export writes"},
        {"--memory FILE",
         "another memory than the user's own, which is kept in $XDG_DATA_HOME/verdalune/memory.sqlite"}}},
      {"pretranslate",
       RunPretranslate,
       {"pretranslate PATH [--fuzzy] [--memory FILE] [--lang CODE]"},
       "fill untranslated literals from the translation memory",
       "Fills the untranslated literals to translate of a class, folder or jar from the translation "
       "memory, in their side files: each with the translation of the same text. Prints how many it "
       "filled, how many are to review and how many are left. Exits 1 when the memory or a side file "
       "fails.",
       {{"--fuzzy", "fill the others with the most similar text's translation (at least 75 % alike), to review"},
        {"--memory FILE",
         "another memory than the user's own, which is kept in $XDG_DATA_HOME/verdalune/memory.sqlite"},
        {"--lang CODE", kLang}}},
      {"survey",
       RunSurvey,
       {"survey [--json] [--lang CODE] PATH"},
       "tell what every entry of a game holds, and how much of its text can be translated",
       "Lists every entry of a jar (or every class of a folder or class file), one line each: its name, "
       "what it is (classes, text, read-only text, binary without text, image, sound, font or other), how "
       "many units it has and how many of them are to translate, how its texts were found (by code that "
       "reads it, by a name in the game's data, or by the shape of its bytes) and why a read-only one "
       "cannot be written. The last line says how many of the text strings found can be translated: "
       "\"reach: N of M text strings editable\". Exits 1 when the game cannot be opened.",
       {{"--json", "one JSON document instead: each entry's name, role, units, texts, evidence and reason, "
                   "and the reach"},
        {"--lang CODE", kLang}}},
      {"languages",
       RunLanguages,
       {"languages [--add | --over CODE | --in-place] [--lang CODE] GAME.jar"},
       "list the texts a game keeps in several languages, and choose where their translation goes",
       "Lists each text the game keeps in several languages, a file each: the files with their codes "
       "and names, whether the game picks them from a language table or by a name built from the "
       "phone's locale, and whether they hold the same texts side by side; then how their translation "
       "is written. With a choice, keeps it in the game's side folder, where the window, apply and "
       "survey find it. Exits 1 when the game keeps one language only and a choice was given, or the "
       "choice cannot be taken.",
       {{"--add", "write the translated file's translations into a new file for the target language (a new "
                  "record of the language table names it), leaving every language of the game as it was"},
        {"--over CODE", "write them over the file of the language CODE, leaving the translated file as it was"},
        {"--in-place", "write each file's translations into that file (the default)"},
        {"--lang CODE", kLang}}},
      {"fonts",
       RunFonts,
       {"fonts [--json] [--lang CODE] GAME"},
       "list the fonts a game draws from images of glyphs",
       "Lists each font the game draws from an image of glyphs, one line each: the image entry, where "
       "the character map is (a literal of a class, a string or a character range in a resource), how "
       "many glyphs it has, how the game cuts them (cells in a row, a grid, or a width table) and "
       "whether that was guessed from the image's size and the map's length, how the font was found, "
       "and the characters it can draw. Images and font files edited in the side folder, and a map "
       "grown by its translation, are listed as they will be saved. Exits 1 when the game cannot be "
       "opened.",
       {{"--json", "one JSON document instead: each font's image, map, glyph count, geometry, whether it "
                   "was guessed, how it was found and its characters"},
        {"--lang CODE", kLang}}},
      {"preview",
       RunPreview,
       {"preview [--font N] [--lang CODE] GAME TEXT -o OUT.png"},
       "draw a text with the game's own font",
       "Writes a PNG of TEXT drawn glyph by glyph with a font of the game, as the game cuts them from "
       "its image, at 1x and under it at 2x. The width of the game's screen is marked by a blue line "
       "(the width its JAD or manifest gives, else 128, 176 and 240 pixels); a character the font lacks "
       "is a red box. Exits 1 when the game has no such font or the picture cannot be written.",
       {{"-o OUT.png", "the picture to write"},
        {"--font N", "the font, numbered from 1 as fonts lists them (default 1)"},
        {"--lang CODE", kLang}}},
      {"font",
       RunFont,
       {"font add [--chars CHARS] [--from FONTFILE] [--size PX] [--look-alike] [--font N] [--lang CODE] GAME"},
       "add the letters a game's font lacks",
       "Adds a glyph for each character to a font of the game, drawn from a system font at the glyphs' "
       "height in the ink of the glyphs already there, where the game's code will cut it; the map grows "
       "by the same characters in the same order. The grown image (or font file) is kept in the side "
       "folder under its entry's name and a map literal's growth in its side file; apply and Save write "
       "them into the translated game. Refused, with nothing written, for a font whose glyph count the "
       "code fixes. Exits 1 when nothing could be added.",
       {{"--chars CHARS", "the characters to add (default: every character the translations need that "
                          "the font lacks)"},
        {"--from FONTFILE", "a TrueType or OpenType file to draw them from (default: DejaVu Sans)"},
        {"--size PX", "the pixel size to draw them at (default: as large as the glyphs' height allows)"},
        {"--look-alike", "copy the font's own Latin glyph for a letter that looks alike (А from A)"},
        {"--font N", "the font, numbered from 1 as fonts lists them (default 1)"},
        {"--lang CODE", kLang}}},
  };
  return commands;
}

const CommandEntry* FindCommand(std::string_view name) {
  const std::vector<CommandEntry>& commands = Commands();
  // A linear search for the exact name, case and all, over the 14 entries; "Check" or a prefix
  // such as "check-t" finds nothing.
  const auto found = std::find_if(commands.begin(), commands.end(), [&](const CommandEntry& c) { return c.name == name; });
  // nullptr for an unknown name; otherwise a pointer into the static table, which stays valid for
  // the rest of the program.
  return found == commands.end() ? nullptr : &*found;
}

void PrintUsage(std::ostream& out) {
  out << "Usage: " << kProgram << " COMMAND [ARGUMENTS]\n"
      << "Try '" << kProgram << " --help' for the commands.\n";
}

void PrintHelp(std::ostream& out) {
  // The three synopsis lines are written as they are, not wrapped, since each is far shorter than
  // kWidth.
  out << "Usage: " << kProgram << " COMMAND [ARGUMENTS]\n"
      << "       " << kProgram << " COMMAND --help\n"
      << "       " << kProgram << " --help | --version\n\n";
  Wrap(out, "Translates the string literals of compiled Java class files (a class, a folder of classes or a "
            "game's jar) without the window.", 0);
  out << "\nCommands:\n";
  // Each form goes at indent 2 with continuations at 4, and the summary below it at 6, so each
  // command's name stands out at the left of the list.
  for (const CommandEntry& command : Commands()) {
    for (std::string_view form : command.forms) Wrap(out, form, 2, 4);
    Wrap(out, command.summary, 6);
  }
  out << "\nEach command's options: " << kProgram << " COMMAND --help, or man " << kProgram << ".\n";
}

void PrintCommandHelp(std::ostream& out, const CommandEntry& command) {
  // The forms come first, as in the usage after an error, so the full help starts with the same
  // lines.
  PrintForms(out, command);
  out << '\n';
  Wrap(out, command.description, 0);
  // A command without options, such as check, ends with its description and prints no Options
  // heading.
  if (command.options.empty()) return;
  out << "\nOptions:\n";
  for (const OptionHelp& option : command.options) {
    // An option's name is written unwrapped on its own line at indent 2, its meaning wrapped below
    // it at 6.
    out << "  " << option.name << '\n';
    Wrap(out, option.meaning, 6);
  }
}

void PrintCommandUsage(std::ostream& out, const CommandEntry& command) {
  // Unlike PrintCommandHelp, prints no description, only the forms and a pointer to the command's
  // --help.
  PrintForms(out, command);
  out << "Try '" << kProgram << ' ' << command.name << " --help' for more.\n";
}
