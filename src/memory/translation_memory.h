#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "memory/memory_entry.h"

struct sqlite3;

// A translation the memory offers for a text, with where it was used.
struct Suggestion {
  int similarity = 0;  // percent, 100 for the same text
  std::u16string source;
  std::u16string translation;
  std::string game;
  std::string place;
  std::size_t uses = 1;  // entries of this translation among those alike enough to be offered
};

// What an add did with its entries.
struct MemoryAdded {
  std::size_t taken = 0;         // entries kept, all those given but the ones passed over
  std::size_t merged = 0;        // of those, a translation the memory had for that text already
  std::size_t replaced = 0;      // a place translated anew
  std::size_t alternatives = 0;  // another translation of a text the memory had translated
};

// The translations a user saved, kept in an SQLite file, and the suggestions made from them. An
// entry is one use of a translation: (source, language, game, place) names it, so a place
// translated again holds its latest translation only, while one text may have several
// translations at different places or at none (another tool's memory names no places). Several processes may use one memory at
// once; each add is one transaction.
class TranslationMemory {
public:
  // The least similarity, in percent, of a suggestion that is not the same text.
  static constexpr int kLeastSimilarity = 75;

  enum class Access {
    Write,  // checked whole first: a damaged file is refused, saying how to save what it holds
    Read,   // for saving what a damaged file still holds
  };
  // Opens the memory at `path`, creating the file and its missing folders (mode 0700). A file
  // that is not a memory of this program, or one a newer version made, is refused untouched.
  static Result<std::unique_ptr<TranslationMemory>> Open(const std::string& path, Access access = Access::Write);
  // $XDG_DATA_HOME/verdalune/memory.sqlite, or ~/.local/share/verdalune/memory.sqlite.
  static std::string DefaultPath();

  TranslationMemory(const TranslationMemory&) = delete;
  TranslationMemory& operator=(const TranslationMemory&) = delete;

  // Adds the entries in one transaction, all or none. An entry already there (all five fields the
  // same) is only marked used now; one whose place (not empty) had another translation replaces
  // it; any other is kept beside the translations the text has. Entries with an empty translation
  // are passed over, as are those with a lone surrogate in a text, which no database text can hold.
  Result<MemoryAdded> add(std::span<const MemoryEntry> entries);

  // Up to `count` translations into `language` for `source`, each translation once: those of the
  // same text first, the most recently used first, then those of texts at least kLeastSimilarity
  // alike, the most alike first. A text differing only in edge white space or the kind of line
  // break is the same text, its translation given the edges and line breaks of `source`. "ru" and "ru-RU" find each other; "zh-CN" and
  // "zh-TW" do not. A memory the database fails to read gives no suggestions.
  std::vector<Suggestion> suggestions(std::u16string_view source, std::string_view language,
                                      std::size_t count = 3) const;

  std::size_t size() const;
  // Every entry, in the order they were first added.
  Result<std::vector<MemoryEntry>> entries() const;
  const std::string& path() const { return file; }

private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  using Database = std::unique_ptr<sqlite3, Closer>;
  TranslationMemory(Database db, std::string path) : db(std::move(db)), file(std::move(path)) {}

  Database db;
  std::string file;
};
