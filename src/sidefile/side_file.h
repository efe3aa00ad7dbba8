#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/kind.h"
#include "base/result.h"
#include "sidefile/side_file_format.h"

// Translations live next to the class, in an INI file: section "data", one key per list position.
// Sections of their own, which readers of translations pass over, keep the rest: "kinds", the kind
// the user gave a literal in place of the one found ("3=technical"); "sources", the text each
// translation was made for, so that it is never applied to another; "review", the translations
// that need review ("3=needed").

// The kind the user gave each literal, or nothing where the kind found stands; one entry per item,
// or none at all while no literal has one.
using KindOverrides = std::vector<std::optional<Kind>>;

// The class path with its extension replaced by ".rus"; a "." in a folder name never counts.
std::string SideFilePath(std::string_view classPath);

// A key of the section "data" that gave no translation.
struct UnusableKey {
  enum class Reason {
    NotAPosition,   // not a list position in decimal ("x", "01", "-1")
    BeyondTheList,  // a position the class has no literal for
    Repeated,       // an earlier line of the section has the same position
    NotUtf8,        // the value is not well-formed UTF-8, in a file that starts as UTF-8
    NotAKind,       // in the section "kinds": the value names no kind
    NotAState,      // in the section "review": the value is not "needed"
  };
  std::size_t line;  // counted from 1
  std::u16string key;
  Reason reason;
};

// A translation kept for another text than the literal now at its position: the class changed
// since it was made. It is not applied, and a save keeps it until the position is translated anew.
struct SourceMismatch {
  std::size_t line;  // the translation's, counted from 1
  std::size_t position;
  std::u16string madeFor;
  std::u16string translation;
};

// What reading a side file found.
struct SideFileLoad {
  SideFileEncoding encoding = SideFileEncoding::Windows1251;
  bool dataSection = false;  // whether the file has the section "data" at all
  std::size_t usedKeys = 0;  // keys that stand for a literal of the class, empty values included
  KindOverrides kinds;       // from the section "kinds"; empty without one
  std::vector<std::size_t> toReview;  // positions whose translations need review, in order
  std::vector<SourceMismatch> mismatches;
  std::size_t unusableKeyCount = 0;
  // The first `kListedUnusableKeys` unusable keys, in the order of the file, so that a wrong file
  // of millions of lines is told about in little memory.
  std::vector<UnusableKey> unusableKeys;

  static constexpr std::size_t kListedUnusableKeys = 100;
};

// The class's text at a position, which a stored translation must have been made for.
using SourceAt = std::function<std::u16string_view(std::size_t position)>;

// Puts each non-empty stored value in `translations` at its position (one per literal of the
// class), and gives the kinds and review states stored. With `sourceAt`, a translation recorded
// for another text is left out and told in the load's mismatches. Fails (and changes nothing)
// when the file cannot be read, with the error's code ENOENT when it is not there, or when memory
// runs out.
Result<SideFileLoad> ReadTranslations(const std::string& sideFilePath, std::vector<std::u16string>& translations,
                                      const SourceAt& sourceAt = {});

// What a save keeps of a class's literals, each list one entry per literal or none at all.
struct StoredUnits {
  std::span<const std::u16string> translations;  // empty while untranslated
  std::span<const std::u16string> sources = {};  // none: the sources are not recorded
  std::span<const std::optional<Kind>> kinds = {};
  std::span<const std::size_t> toReview = {};  // positions, in order
};

// Writes one key per literal (empty for untranslated ones) in `encoding`, keeping every other line
// of the file; a Windows-1251 file written in UTF-8 has those lines converted. Kinds, sources and
// review states go to their sections, where a position that no longer has one is emptied; a file
// without such a section that is given nothing for it gets none. A translation recorded for
// another text than its position's source, whose position is untranslated, is kept as it is. A
// UTF-8 file is written with backslash escapes and says so in its section "format"; values kept
// from its classic escapes are carried over to them. The file is replaced only once the new
// content is complete, and not at all when it already holds it; on failure it stays as it was and
// the error is "Unable to write to <path>".
Status SaveTranslations(const std::string& sideFilePath, const StoredUnits& units, SideFileEncoding encoding);

// A side file's content as a save would leave it.
struct SideFileText {
  std::string content;
  // The file there already holds exactly these bytes: saving it again would change nothing, and a
  // game of thousands of classes saves in a fraction of the time when only a few changed.
  bool unchanged = false;
};

// The bytes SaveTranslations would write, for a caller that saves many files together; fails as
// it does when the file there cannot be read or memory runs out.
Result<SideFileText> SideFileContent(const std::string& sideFilePath, const StoredUnits& units,
                                     SideFileEncoding encoding);

// The same with only the section "kinds" set, for a class whose translations went into the class
// itself; a file that is not there yet is made whole, as SideFileContent makes it.
Result<SideFileText> SideFileKindsContent(const std::string& sideFilePath, const StoredUnits& units,
                                          SideFileEncoding encoding);
