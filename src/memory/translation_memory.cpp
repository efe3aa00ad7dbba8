#include "memory/translation_memory.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "io/file_error.h"
#include "memory/text_similarity.h"
#include "text/utf8.h"

namespace {
// Marks the file as this program's memory ("VdlM"), so that another program's database is never
// taken for one.
constexpr int kApplicationId = 0x56646C4D;
constexpr int kSchemaVersion = 2;

// The SQL for text `x` without its edge white space and with its line breaks all "\n", as
// SourceCore makes it: texts of one core are one text to a translator.
#define VERDALUNE_SOURCE_CORE(x) \
  "trim(replace(replace(" x ", char(13) || char(10), char(10)), char(13), char(10)), ' ' || char(9) || char(10))"

// Each text once in `sources`, with its core, its length in code points and its trigrams indexed (case
// counts, as it does in the similarity), and in `trigrams` how many texts hold each trigram;
// `entries` are its uses. `used` is when an entry was last added, in microseconds, kept strictly
// increasing so that the most recent use is always known.
constexpr const char* kSchema = R"(
CREATE TABLE sources(id INTEGER PRIMARY KEY, text TEXT NOT NULL UNIQUE, length INTEGER NOT NULL, core TEXT NOT NULL);
CREATE INDEX sources_by_length ON sources(length);
CREATE INDEX sources_by_core ON sources(core);
CREATE VIRTUAL TABLE source_trigrams USING fts5(text, content='sources', content_rowid='id',
  tokenize='trigram case_sensitive 1', detail='none', columnsize=0);
CREATE TABLE trigrams(gram TEXT PRIMARY KEY, sources INTEGER NOT NULL) WITHOUT ROWID;
CREATE TRIGGER sources_indexed AFTER INSERT ON sources BEGIN
  INSERT INTO source_trigrams(rowid, text) VALUES (new.id, new.text);
END;
CREATE TABLE entries(
  id INTEGER PRIMARY KEY,
  source INTEGER NOT NULL REFERENCES sources(id),
  translation TEXT NOT NULL,
  language TEXT NOT NULL,
  game TEXT NOT NULL,
  place TEXT NOT NULL,
  used INTEGER NOT NULL,
  UNIQUE(source, language, game, place, translation));
CREATE INDEX entries_by_use ON entries(used);
)";

// Version 1 kept one translation per (source, language, game, place), so that a memory of no
// places (another tool's TMX) lost all but the last translation of a text. Its entries all fit
// the key of version 2, which adds the translation.
constexpr const char* kFromVersion1 = R"(
CREATE TABLE entries_2(
  id INTEGER PRIMARY KEY,
  source INTEGER NOT NULL REFERENCES sources(id),
  translation TEXT NOT NULL,
  language TEXT NOT NULL,
  game TEXT NOT NULL,
  place TEXT NOT NULL,
  used INTEGER NOT NULL,
  UNIQUE(source, language, game, place, translation));
INSERT INTO entries_2 SELECT id, source, translation, language, game, place, used FROM entries;
DROP TABLE entries;
ALTER TABLE entries_2 RENAME TO entries;
CREATE INDEX entries_by_use ON entries(used);
ALTER TABLE sources ADD COLUMN core TEXT NOT NULL DEFAULT '';
UPDATE sources SET core = )" VERDALUNE_SOURCE_CORE("text") R"(;
CREATE INDEX sources_by_core ON sources(core);
)";

// A source shorter than this may be kLeastSimilarity alike to a text without sharing a trigram
// with it: d edits destroy at most 3d of a text's n - 2 trigrams, and d may reach a quarter of the
// longer text. From this length on, one trigram at least is always shared.
constexpr std::size_t kTrigramLength = 9;

// The texts a search by trigrams may go through, counted by the trigrams' texts. A search that
// is sure to find every text alike enough is made whenever it stays within this; otherwise the
// rarest trigrams that do are taken, and at least kLeastTrigrams of them, which a text a few
// edits away always shares one of.
constexpr std::int64_t kTrigramBudget = 2000;
constexpr std::size_t kLeastTrigrams = 12;

class Statement {
public:
  Statement(sqlite3* db, const char* sql) : db(db) {
    sqlite3_stmt* prepared = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    statement.reset(prepared);
  }

  bool ok() const { return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE; }
  Statement& bind(int index, std::string_view text) {
    if (ok()) code = sqlite3_bind_text(statement.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, std::int64_t number) {
    if (ok()) code = sqlite3_bind_int64(statement.get(), index, number);
    return *this;
  }
  // True while there is a row; a failure ends the rows and shows in ok().
  bool step() {
    if (!ok()) return false;
    code = sqlite3_step(statement.get());
    return code == SQLITE_ROW;
  }
  // Runs a statement that yields no rows, and readies it to run again.
  bool run() {
    step();
    const bool done = code == SQLITE_DONE;
    if (done) reset();
    return done;
  }
  // Readies a statement to run again, with new values; a failure stays.
  void reset() {
    sqlite3_reset(statement.get());
    if (ok()) code = SQLITE_OK;
  }
  std::string_view text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
    return bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), column)))
                 : std::string_view();
  }
  std::int64_t number(int column) const { return sqlite3_column_int64(statement.get(), column); }
  std::string error() const { return sqlite3_errmsg(db); }

private:
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  sqlite3* db;
  std::unique_ptr<sqlite3_stmt, Finalizer> statement;
  int code;
};

bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The first column of the first row, for a pragma or a count.
std::optional<std::int64_t> FirstNumber(sqlite3* db, const char* sql) {
  Statement query(db, sql);
  if (!query.step()) return std::nullopt;
  return query.number(0);
}

// Makes the folders missing on the way to `folder`, each readable by its user only.
Status MakeFolders(const std::filesystem::path& folder, const std::string& memoryPath) {
  if (folder.empty() || std::filesystem::exists(folder)) return {};
  if (Status parent = MakeFolders(folder.parent_path(), memoryPath); !parent) return parent;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return SystemFileError("Unable to create the translation memory " + memoryPath, folder.string(), errno);
  }
  return {};
}

// Version 1 kept tags as other tools wrote them ("rus", "iw"); canonical ones find each other. Of
// two entries that then become one, one is kept.
bool CanonicalTags(sqlite3* db) {
  std::vector<std::string> languages;
  Statement query(db, "SELECT DISTINCT language FROM entries");
  while (query.step()) languages.emplace_back(query.text(0));
  if (!query.ok()) return false;
  Statement rename(db, "UPDATE OR REPLACE entries SET language = ?2 WHERE language = ?1");
  for (const std::string& language : languages) {
    const std::string canonical = NormalLanguageTag(language);
    if (canonical != language && !rename.bind(1, language).bind(2, canonical).run()) return false;
  }
  return true;
}

// Brings a memory of version 1 to this version in one transaction, which another process may
// have done meanwhile.
Status MigrateSchema(sqlite3* db, const std::string& path) {
  const std::string refused = "Unable to open the translation memory " + path;
  if (!Execute(db, "BEGIN IMMEDIATE")) return FileError(refused, path, sqlite3_errmsg(db));
  const std::optional<std::int64_t> version = FirstNumber(db, "PRAGMA user_version");
  const std::string migrate = std::string(kFromVersion1) + "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
  const bool migrated = version && (*version == kSchemaVersion || (Execute(db, migrate.c_str()) && CanonicalTags(db)));
  if (!migrated || !Execute(db, "COMMIT")) {
    const std::string reason = sqlite3_errmsg(db);
    Execute(db, "ROLLBACK");
    return FileError(refused, path, reason);
  }
  return {};
}

// Whether the database is new (no tables yet) or this program's memory in a schema it knows.
Status CheckOrCreateSchema(sqlite3* db, const std::string& path) {
  const std::string refused = "Unable to open the translation memory " + path;
  const std::optional<std::int64_t> application = FirstNumber(db, "PRAGMA application_id");
  const std::optional<std::int64_t> version = FirstNumber(db, "PRAGMA user_version");
  const std::optional<std::int64_t> tables = FirstNumber(db, "SELECT count(*) FROM sqlite_schema");
  if (!application || !version || !tables) return FileError(refused, path, sqlite3_errmsg(db));
  const std::string versioned = "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
  if (*application == kApplicationId) {
    if (*version > kSchemaVersion) return FileError(refused, path, "made by a newer version of Verdalune");
    if (*version == kSchemaVersion) return {};
    return MigrateSchema(db, path);
  }
  if (*application != 0 || *tables != 0) return FileError(refused, path, "not a Verdalune translation memory");
  const std::string create = std::string("BEGIN IMMEDIATE;") + kSchema + "PRAGMA application_id = " +
                             std::to_string(kApplicationId) + ";" + versioned;
  if (!Execute(db, create.c_str())) {
    const std::string reason = sqlite3_errmsg(db);
    Execute(db, "ROLLBACK");
    return FileError(refused, path, reason);
  }
  return {};
}

// Adding to a damaged file could spread the damage: it is refused, with the way to save what it
// still holds.
Status CheckIntact(sqlite3* db, const std::string& path) {
  Statement check(db, "PRAGMA quick_check(1)");
  const bool answered = check.step();
  const std::string result = answered ? std::string(check.text(0)) : check.error();
  if (answered && result == "ok") return {};
  return FileError("Unable to open the translation memory " + path, path,
                   "the file is damaged (" + result + "); `verdalune-cli memory export -o FILE.tmx --memory " + path +
                       "` saves what is still readable, which `memory import` adds to a new memory once the damaged "
                       "file is moved away");
}

bool HasLoneSurrogate(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0xD800 || unit >= 0xE000) continue;
    const bool pair = unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (!pair) return true;
    ++i;
  }
  return false;
}

bool IsEdgeSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// `text` as VERDALUNE_SOURCE_CORE makes it.
std::u16string SourceCore(std::u16string_view text) {
  std::u16string core;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') core += text[i];
    else if (i + 1 >= text.size() || text[i + 1] != u'\n') core += u'\n';
  }
  const std::size_t first = core.find_first_not_of(u" \t\n");
  if (first == std::u16string::npos) return {};
  return core.substr(first, core.find_last_not_of(u" \t\n") + 1 - first);
}

// A translation of a text of the same core as `unit`, given the unit's edges and line breaks.
std::u16string WithEdgesOf(std::u16string_view translation, std::u16string_view unit) {
  const auto lead = std::find_if_not(unit.begin(), unit.end(), IsEdgeSpace) - unit.begin();
  const auto trail = std::find_if_not(unit.rbegin(), unit.rend(), IsEdgeSpace) - unit.rbegin();
  const std::u16string_view lineBreak = unit.find(u"\r\n") != std::u16string_view::npos ? u"\r\n"
                                        : unit.find(u'\r') != std::u16string_view::npos ? u"\r"
                                                                                           : u"\n";
  std::u16string fitted(unit.substr(0, static_cast<std::size_t>(lead)));
  for (const char16_t c : SourceCore(translation)) {
    if (c == u'\n') fitted += lineBreak;
    else fitted += c;
  }
  if (static_cast<std::size_t>(lead) < unit.size()) fitted += unit.substr(unit.size() - static_cast<std::size_t>(trail));
  return fitted;
}

std::int64_t NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Whether a translation into `entry` serves one asked for in `asked`: the same tag, or one that
// only adds subtags to the other ("ru" and "ru-RU"). Both are normal tags.
bool LanguagesMatch(std::string_view entry, std::string_view asked) {
  const std::string_view shorter = entry.size() < asked.size() ? entry : asked;
  const std::string_view longer = entry.size() < asked.size() ? asked : entry;
  return longer.starts_with(shorter) && (longer.size() == shorter.size() || longer[shorter.size()] == '-');
}

// A text the memory holds, with how alike it is to the one asked about.
struct Candidate {
  std::int64_t id;
  std::u16string text;
  int similarity;
  bool sameCore;  // the text asked about, or it but for its edges and line breaks
};

// One use of a candidate's text in the language asked for.
struct Use {
  std::size_t candidate;
  std::u16string translation;
  std::string game;
  std::string place;
  std::int64_t used;
};

// A text's trigrams in UTF-8, each with how many times it stands in the text.
std::map<std::string, std::size_t> Trigrams(const std::u32string& points) {
  std::map<std::string, std::size_t> trigrams;
  for (std::size_t i = 0; i + 3 <= points.size(); ++i) {
    std::string trigram;
    for (std::size_t k = i; k < i + 3; ++k) AppendUtf8(trigram, points[k]);
    ++trigrams[trigram];
  }
  return trigrams;
}

// An FTS5 query for the texts that hold any of `trigrams`.
std::string AnyOf(const std::vector<std::string>& trigrams) {
  std::string query;
  for (const std::string& trigram : trigrams) {
    if (!query.empty()) query += " OR ";
    query += '"';
    for (const char c : trigram) query += c == '"' ? std::string("\"\"") : std::string(1, c);
    query += '"';
  }
  return query;
}
}  // namespace

void TranslationMemory::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

std::string TranslationMemory::DefaultPath() {
  // A relative XDG_DATA_HOME counts as unset, as the desktop's conventions have it.
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data && data[0] == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && home[0]) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path() / ("verdalune-" + std::to_string(getuid()));
  }
  return (base / "verdalune" / "memory.sqlite").string();
}

Result<std::unique_ptr<TranslationMemory>> TranslationMemory::Open(const std::string& path, Access access) {
  const std::string refused = "Unable to open the translation memory " + path;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return FileError(refused, path, "not a regular file");
  }
  if (Status folders = MakeFolders(std::filesystem::path(path).parent_path(), path); !folders) return folders.error();

  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(opened);
  if (code != SQLITE_OK) return FileError(refused, path, opened ? sqlite3_errmsg(opened) : sqlite3_errstr(code));
  // The window and the command line may use the memory at once: wait for each other a while.
  sqlite3_busy_timeout(db.get(), 5000);
  if (Status schema = CheckOrCreateSchema(db.get(), path); !schema) return schema.error();
  if (access == Access::Write) {
    if (Status sound = CheckIntact(db.get(), path); !sound) return sound.error();
  }
  // Readers go on while one process adds; a file system without shared memory keeps the
  // rollback journal, which is as safe.
  Execute(db.get(), "PRAGMA journal_mode = WAL");
  Execute(db.get(), "PRAGMA synchronous = NORMAL");
  // Suggestions read the index over and over: from memory, not a read call each time.
  Execute(db.get(), "PRAGMA mmap_size = 268435456");
  return std::unique_ptr<TranslationMemory>(new TranslationMemory(std::move(db), path));
}

namespace {
// What the memory holds of one text in one language, against an entry to add.
struct Held {
  bool entry = false;        // the entry itself
  bool place = false;        // its place, with another translation
  bool translation = false;  // its translation, at another place
  bool other = false;        // another translation
};

Held HeldOf(Statement& known, const std::string& translation, const MemoryEntry& entry) {
  Held held;
  while (known.step()) {
    const bool sameTranslation = known.text(0) == translation;
    const bool samePlace = !entry.place.empty() && known.text(1) == entry.game && known.text(2) == entry.place;
    const bool sameEntry = sameTranslation && known.text(1) == entry.game && known.text(2) == entry.place;
    held.entry |= sameEntry;
    held.place |= samePlace && !sameTranslation;
    held.translation |= sameTranslation;
    held.other |= !sameTranslation;
  }
  known.reset();
  return held;
}
}  // namespace

Result<MemoryAdded> TranslationMemory::add(std::span<const MemoryEntry> entries) {
  const std::string refused = "Unable to add to the translation memory " + file;
  sqlite3* handle = db.get();
  if (!Execute(handle, "BEGIN IMMEDIATE")) return FileError(refused, file, sqlite3_errmsg(handle));
  const auto failed = [&](const std::string& reason) -> Error {
    Execute(handle, "ROLLBACK");
    return FileError(refused, file, reason);
  };
  const std::optional<std::int64_t> last = FirstNumber(handle, "SELECT coalesce(max(used), 0) FROM entries");
  if (!last) return failed(sqlite3_errmsg(handle));
  std::int64_t used = std::max(NowMicroseconds(), *last + 1);

  MemoryAdded counts;
  std::map<std::string, std::int64_t> newTrigrams;
  Statement findSource(handle, "SELECT id FROM sources WHERE text = ?1");
  Statement addSource(handle, "INSERT INTO sources(text, length, core) VALUES (?1, ?2, " VERDALUNE_SOURCE_CORE("?1") ")");
  Statement known(handle, "SELECT translation, game, place FROM entries WHERE source = ?1 AND language = ?2");
  // An entry already there is used again; a place translated anew keeps its new translation only.
  Statement useAgain(handle, "UPDATE entries SET used = ?6 WHERE source = ?1 AND translation = ?2 AND language = ?3 "
                             "AND game = ?4 AND place = ?5");
  Statement retranslate(handle, "UPDATE entries SET translation = ?2, used = ?6 WHERE source = ?1 AND language = ?3 "
                                "AND game = ?4 AND place = ?5");
  Statement addEntry(handle,
                     "INSERT INTO entries(source, translation, language, game, place, used) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  for (const MemoryEntry& entry : entries) {
    if (entry.translation.empty() || HasLoneSurrogate(entry.source) || HasLoneSurrogate(entry.translation)) continue;
    const std::string source = Utf16ToUtf8(entry.source);
    std::int64_t sourceId = 0;
    const bool knownSource = findSource.bind(1, source).step();
    if (!findSource.ok()) return failed(findSource.error());
    if (knownSource) sourceId = findSource.number(0);
    findSource.reset();
    if (!knownSource) {
      const std::u32string points = CodePoints(entry.source);
      if (!addSource.bind(1, source).bind(2, static_cast<std::int64_t>(points.size())).run()) {
        return failed(addSource.error());
      }
      sourceId = sqlite3_last_insert_rowid(handle);
      for (const auto& [trigram, times] : Trigrams(points)) ++newTrigrams[trigram];
    }
    const std::string translation = Utf16ToUtf8(entry.translation), language = NormalLanguageTag(entry.language);
    const Held held = HeldOf(known.bind(1, sourceId).bind(2, language), translation, entry);
    if (!known.ok()) return failed(known.error());
    Statement& store = held.entry ? useAgain : held.place ? retranslate : addEntry;
    const bool stored = store.bind(1, sourceId)
                            .bind(2, translation)
                            .bind(3, language)
                            .bind(4, entry.game)
                            .bind(5, entry.place)
                            .bind(6, used++)
                            .run();
    if (!stored) return failed(store.error());
    ++counts.taken;
    if (held.entry || (!held.place && held.translation)) ++counts.merged;
    else if (held.place) ++counts.replaced;
    else if (held.other) ++counts.alternatives;
  }
  Statement count(handle, "INSERT INTO trigrams(gram, sources) VALUES (?1, ?2) "
                         "ON CONFLICT(gram) DO UPDATE SET sources = sources + excluded.sources");
  for (const auto& [trigram, sources] : newTrigrams) {
    if (!count.bind(1, trigram).bind(2, sources).run()) return failed(count.error());
  }
  if (!Execute(handle, "COMMIT")) return failed(sqlite3_errmsg(handle));
  return counts;
}

namespace {
// The trigrams of `points` to look for. Any text kLeastSimilarity alike to it shares at least
// `least` of its trigram positions (see kTrigramLength), so it holds one of the rarest trigrams
// once those left over stand in fewer positions; when those are too common, the rarest within
// kTrigramBudget.
std::vector<std::string> TrigramsToSeek(sqlite3* db, const std::u32string& points) {
  struct Counted {
    std::string trigram;
    std::size_t positions;
    std::int64_t sources;
  };
  std::vector<Counted> counted;
  std::size_t held = 0;  // positions whose trigram some text holds
  Statement count(db, "SELECT sources FROM trigrams WHERE gram = ?1");
  for (auto& [trigram, positions] : Trigrams(points)) {
    const std::int64_t sources = count.bind(1, trigram).step() ? count.number(0) : 0;
    count.reset();
    if (sources == 0) continue;
    counted.push_back({trigram, positions, sources});
    held += positions;
  }
  std::sort(counted.begin(), counted.end(), [](const Counted& a, const Counted& b) { return a.sources < b.sources; });
  const std::size_t n = points.size();
  const std::size_t least = n - 2 - 3 * n / 4;
  std::vector<std::string> seek;
  std::int64_t texts = 0;
  for (const Counted& c : counted) {
    if (held < least) break;
    const bool withinBudget = texts + c.sources <= kTrigramBudget || seek.size() < kLeastTrigrams;
    if (!withinBudget) break;
    seek.push_back(c.trigram);
    texts += c.sources;
    held -= c.positions;
  }
  return seek;
}

// The texts of the memory that may be kLeastSimilarity alike to `points`, with how alike they
// are: the same text or one of its core (`core`, all alike), those holding the trigrams to seek, or
// for a short text those of a length that allows it.
std::vector<Candidate> SimilarTexts(sqlite3* db, const std::u32string& points, const std::string& text,
                                    const std::u16string& core) {
  const std::size_t length = points.size();
  std::vector<Candidate> candidates;
  std::unordered_set<std::int64_t> seen;
  const auto consider = [&](std::int64_t id, std::string_view utf8, bool sameCore) {
    if (!seen.insert(id).second) return;
    std::optional<std::u16string> source = Utf8ToUtf16(utf8);
    if (!source) return;
    const int similarity =
        sameCore ? 100 : SimilarityAtLeast(points, CodePoints(*source), TranslationMemory::kLeastSimilarity);
    if (similarity >= TranslationMemory::kLeastSimilarity)
      candidates.push_back({id, std::move(*source), similarity, sameCore});
  };
  Statement same(db, "SELECT id, text FROM sources WHERE text = ?1");
  if (same.bind(1, text).step()) consider(same.number(0), same.text(1), true);
  // A text all white space has no core to match by.
  if (!core.empty()) {
    Statement sameCore(db, "SELECT id, text FROM sources WHERE core = ?1");
    sameCore.bind(1, Utf16ToUtf8(core));
    while (sameCore.step()) consider(sameCore.number(0), sameCore.text(1), true);
  }

  const bool byTrigrams = length >= kTrigramLength;
  const std::vector<std::string> seek = byTrigrams ? TrigramsToSeek(db, points) : std::vector<std::string>();
  if (byTrigrams && seek.empty()) return candidates;
  Statement query(db, byTrigrams ? "SELECT s.id, s.text FROM source_trigrams JOIN sources s ON s.id = source_trigrams.rowid "
                                   "WHERE source_trigrams MATCH ?1 AND s.length BETWEEN ?2 AND ?3"
                                 : "SELECT id, text FROM sources WHERE length BETWEEN ?2 AND ?3");
  if (byTrigrams) query.bind(1, AnyOf(seek));
  // Wide enough for rounding; the exact bound is checked for each.
  query.bind(2, static_cast<std::int64_t>(length * 3 / 4)).bind(3, static_cast<std::int64_t>(length * 4 / 3 + 1));
  while (query.step()) consider(query.number(0), query.text(1), false);
  return candidates;
}

// The uses of the candidates' texts in `language`, the most alike first, then the most recent.
std::vector<Use> UsesOf(sqlite3* db, const std::vector<Candidate>& candidates, const std::string& language) {
  Statement query(db, "SELECT translation, language, game, place, used FROM entries WHERE source = ?1");
  std::vector<Use> uses;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    query.bind(1, candidates[i].id);
    while (query.step()) {
      if (!LanguagesMatch(query.text(1), language)) continue;
      std::optional<std::u16string> translation = Utf8ToUtf16(query.text(0));
      if (!translation) continue;
      uses.push_back({i, std::move(*translation), std::string(query.text(2)), std::string(query.text(3)), query.number(4)});
    }
    query.reset();
  }
  std::sort(uses.begin(), uses.end(), [&](const Use& a, const Use& b) {
    const int alike = candidates[a.candidate].similarity, other = candidates[b.candidate].similarity;
    return alike != other ? alike > other : a.used > b.used;
  });
  return uses;
}
}  // namespace

std::vector<Suggestion> TranslationMemory::suggestions(std::u16string_view source, std::string_view language,
                                                       std::size_t count) const {
  if (source.empty() || count == 0 || HasLoneSurrogate(source)) return {};
  const std::vector<Candidate> candidates = SimilarTexts(db.get(), CodePoints(source), Utf16ToUtf8(source), SourceCore(source));
  std::vector<Suggestion> suggestions;
  std::unordered_map<std::u16string, std::size_t> offered;  // and where among the suggestions, or count for none
  for (Use& use : UsesOf(db.get(), candidates, NormalLanguageTag(language))) {
    const Candidate& candidate = candidates[use.candidate];
    // The same text but for its edges: the unit's edges and line breaks, not the other text's.
    if (candidate.sameCore && candidate.text != source) use.translation = WithEdgesOf(use.translation, source);
    const auto [known, first] = offered.try_emplace(use.translation, suggestions.size() < count ? suggestions.size() : count);
    if (!first) {
      if (known->second < count) ++suggestions[known->second].uses;
      continue;
    }
    if (known->second == count) continue;
    suggestions.push_back({candidate.similarity, candidate.text, std::move(use.translation), std::move(use.game),
                           std::move(use.place)});
  }
  return suggestions;
}

std::size_t TranslationMemory::size() const {
  return static_cast<std::size_t>(FirstNumber(db.get(), "SELECT count(*) FROM entries").value_or(0));
}

Result<std::vector<MemoryEntry>> TranslationMemory::entries() const {
  Statement query(db.get(),
                  "SELECT s.text, e.translation, e.language, e.game, e.place FROM entries e JOIN sources s ON s.id = e.source "
                  "ORDER BY e.id");
  std::vector<MemoryEntry> entries;
  while (query.step()) {
    std::optional<std::u16string> source = Utf8ToUtf16(query.text(0));
    std::optional<std::u16string> translation = Utf8ToUtf16(query.text(1));
    if (!source || !translation) continue;
    entries.push_back({std::move(*source), std::move(*translation), std::string(query.text(2)), std::string(query.text(3)),
                       std::string(query.text(4))});
  }
  if (!query.ok()) return FileError("Unable to read the translation memory " + file, file, query.error());
  return entries;
}
