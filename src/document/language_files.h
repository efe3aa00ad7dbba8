#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "jar/jar.h"

struct DocumentPart;

// One text of the game in several languages, a file each, and how the game picks among them.
struct LanguageFile {
  std::string entry;    // "t/en.bin"
  std::string code;     // "en", as the game writes it; empty where nothing tells
  std::u16string name;  // "English", as a language table names it; empty elsewhere
};

struct LanguageFiles {
  std::vector<LanguageFile> files;
  // The entry whose records name the files ("t/langs.bin"); empty where the game builds a file's
  // name from the phone's locale ("lang.en", "lang.de").
  std::string table;
  // Whether the files hold as many texts each: the same texts, side by side.
  bool parallel = false;
};

// Where the translation of such a text goes. Fan translators add a language by hand so that the
// game's own languages stay; a game that cannot take one more gets its translation over one of them.
enum class LanguageWay : uint8_t {
  InPlace,  // each file's translations into that file
  Added,    // a new file for the target language, built from the translated one, and named where the game looks
  Over,     // the translated file's translations into the file of another language
};

struct LanguageChoice {
  LanguageWay way = LanguageWay::InPlace;
  std::string over;  // the code of the language written over

  bool operator==(const LanguageChoice&) const = default;
};

// The texts of the game kept in several languages: files named by the records of a language table,
// and files whose names differ only in a locale code. `parts` are the document's.
std::vector<LanguageFiles> FindLanguageFiles(const Jar& jar, std::span<const DocumentPart> parts);

// "in place", "as a new language (t/ru.bin)", "over de (t/de.bin)", for the user.
std::string DescribeChoice(const LanguageChoice& choice);

// The choice kept in a game's side folder; the usual way where none is kept.
Result<LanguageChoice> ReadLanguageChoice(const std::string& sideFolder);
std::string LanguageChoiceFile(const std::string& sideFolder);
std::vector<uint8_t> LanguageChoiceContent(const LanguageChoice& choice);

// The entries a save writes for `files` translated the chosen way: `translated` is the file whose
// translations go, `bytes` its entry with them, `table` the language table as it is written (its
// own translations in), `languageName` what the new record calls the language. `target` names the
// entry that takes the translation.
struct LanguageWrite {
  std::map<std::string, std::vector<uint8_t>> replaced;
  std::map<std::string, std::vector<uint8_t>> added;
  std::string target;
};
Result<LanguageWrite> WriteLanguageFile(const Jar& jar, const LanguageFiles& files, const LanguageChoice& choice,
                                        const LanguageFile& translated, std::vector<uint8_t> bytes,
                                        std::span<const uint8_t> table, const std::string& language,
                                        const std::u16string& languageName);

// The language's own name for itself, written as `like` writes its ("Русский" like "English",
// "РУССКИЙ" like "ENGLISH").
std::u16string NativeLanguageName(const std::string& language, std::u16string_view like);

// The entry a new language's texts go to: the translated file's name with its code or its
// language's name made the target's ("t/en.bin" -> "t/ru.bin", "english.bin" -> "russian.bin").
std::string AddedEntryName(const Jar& jar, const LanguageFile& translated, const std::string& language);
