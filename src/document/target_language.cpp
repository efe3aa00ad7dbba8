/*
 * Turns a user's language into a tag that can name files. From that tag it derives the names of a
 * translation's side folder, side files and translated jar, the side files' default encoding, and
 * gettext plural rules. Comparison and the plural table look only at the primary subtag in lower
 * case, so "pt_BR", "pt-br" and "pt" meet one entry. Only kRussian keeps ".rus" names and
 * Windows-1251; every other tag enters names as ".tag".
 */
#include "document/target_language.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "text/language_tag.h"

namespace fs = std::filesystem;

namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// The language subtag, in lower case: "pt" of "pt-BR" or of "pt_BR".
std::string PrimaryLanguage(std::string_view tag) {
  // With no '-' or '_', find gives npos and the whole tag is the primary subtag.
  std::string primary(tag.substr(0, tag.find_first_of("-_")));
  // Setting bit 0x20 lowers ASCII capitals and leaves small letters and digits unchanged.
  std::transform(primary.begin(), primary.end(), primary.begin(), [](char c) { return c | 0x20; });
  return primary;
}

// gettext's own table of plural forms, for the languages games are most translated into.
constexpr std::pair<std::string_view, std::string_view> kPluralForms[] = {
    {"ar", "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);"},
    {"be", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"bg", "nplurals=2; plural=(n != 1);"},
    {"cs", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;"},
    {"da", "nplurals=2; plural=(n != 1);"},
    {"de", "nplurals=2; plural=(n != 1);"},
    {"el", "nplurals=2; plural=(n != 1);"},
    {"en", "nplurals=2; plural=(n != 1);"},
    {"es", "nplurals=2; plural=(n != 1);"},
    {"fi", "nplurals=2; plural=(n != 1);"},
    {"fr", "nplurals=2; plural=(n > 1);"},
    {"he", "nplurals=2; plural=(n != 1);"},
    {"hu", "nplurals=2; plural=(n != 1);"},
    {"id", "nplurals=1; plural=0;"},
    {"it", "nplurals=2; plural=(n != 1);"},
    {"ja", "nplurals=1; plural=0;"},
    {"kk", "nplurals=2; plural=(n != 1);"},
    {"ko", "nplurals=1; plural=0;"},
    {"nl", "nplurals=2; plural=(n != 1);"},
    {"pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"pt", "nplurals=2; plural=(n != 1);"},
    {"ro", "nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);"},
    {"ru", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"sk", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;"},
    {"sr", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"sv", "nplurals=2; plural=(n != 1);"},
    {"th", "nplurals=1; plural=0;"},
    {"tr", "nplurals=2; plural=(n > 1);"},
    {"uk", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"vi", "nplurals=1; plural=0;"},
    {"zh", "nplurals=1; plural=0;"},
};
}  // namespace

std::optional<std::string> LanguageTag(std::string_view given) {
  std::optional<std::string> tag = CanonicalLanguageTag(given);
  if (!tag) return std::nullopt;
  // Private-use and extension subtags are tags too, but no names for files.
  std::size_t start = 0;
  // Walks the canonical tag subtag by subtag: the first must be two or three letters, each later
  // one two to eight letters or digits. "zh-Hans" passes, while "en-x-foo" fails at the one-letter
  // "x", which is how private-use and extension subtags are refused.
  for (bool first = true;; first = false) {
    // The last subtag has no '-' after it; clamping npos to the size makes `end` equal the size,
    // which ends the walk below.
    const std::size_t end = std::min(tag->find('-', start), tag->size());
    const std::string_view subtag = std::string_view(*tag).substr(start, end - start);
    const bool fits = first ? (subtag.size() == 2 || subtag.size() == 3) && std::all_of(subtag.begin(), subtag.end(), IsAsciiLetter)
                            : subtag.size() >= 2 && subtag.size() <= 8 && std::all_of(subtag.begin(), subtag.end(), IsAsciiAlnum);
    if (!fits) return std::nullopt;
    if (end == tag->size()) return tag;
    start = end + 1;
  }
}

namespace {
// ".de" of "de": what a language adds to a name.
std::string LanguageSuffix(std::string_view language) {
  std::string suffix(1, '.');
  suffix.append(language);
  return suffix;
}
}  // namespace

std::string SideFolderPath(const std::string& jarPath, std::string_view language) {
  // replace_extension swaps the jar's extension: "Game.jar" gives "Game.rus" for Russian,
  // "Game.de" for "de", "Game.pt-BR" for "pt-BR".
  return fs::path(jarPath).replace_extension(language == kRussian ? ".rus" : LanguageSuffix(language)).string();
}

std::string ClassSideFilePath(std::string_view classPath, std::string_view language) {
  std::string path = SideFilePath(classPath);
  // The language goes ahead of the path's last four characters, the extension SideFilePath ends
  // with, as "A.rus" becomes "A.de.rus".
  if (language != kRussian) path.insert(path.size() - 4, LanguageSuffix(language));
  return path;
}

std::string TranslatedGamePath(const std::string& jarPath, std::string_view language) {
  const fs::path path(jarPath);
  // "dir/Game.jar" with "de" gives "dir/Game_de.jar"; a jar name with no extension gives
  // "dir/Game_de".
  return (path.parent_path() / (path.stem().string() + "_" + std::string(language) + path.extension().string())).string();
}

SideFileEncoding DefaultSideFileEncoding(std::string_view language) {
  return language == kRussian ? SideFileEncoding::Windows1251 : SideFileEncoding::Utf8;
}

bool MaySameLanguage(std::string_view a, std::string_view b) {
  const std::string first = PrimaryLanguage(a), second = PrimaryLanguage(b);
  const auto named = [](const std::string& primary) {
    return (primary.size() == 2 || primary.size() == 3) && std::all_of(primary.begin(), primary.end(), IsAsciiLetter);
  };
  // Only two primary subtags that are both real two- or three-letter codes can differ. An empty
  // value or "C" matches anything, and "pt_BR" against "pt-PT" is the same, both being "pt".
  return !named(first) || !named(second) || first == second;
}

std::string_view PluralForms(std::string_view language) {
  const std::string primary = PrimaryLanguage(language);
  // A linear search on the primary subtag, so regional tags take their language's rule: "pt-BR"
  // gets the "pt" entry.
  for (const auto& [code, forms] : kPluralForms) {
    if (code == primary) return forms;
  }
  // An empty view tells the caller the language has no known rule.
  return {};
}
