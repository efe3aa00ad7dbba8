// Times the translation memory's suggestions over 100,000 entries, beside a peer in the same
// process: a plain scan that computes the same similarity against every entry.
//   memory-bench FOLDER
// The memory is made in FOLDER. Prints one "key value" line per figure, times in seconds; the
// sources for which the two find a different best suggestion are told on stderr, and counted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "memory/text_similarity.h"
#include "memory/translation_memory.h"

namespace {
using Clock = std::chrono::steady_clock;

// Both the memory and the plain scan hold this many entries; the printed memory_entries comes from
// the memory itself, so a shortfall after adding shows there.
constexpr std::size_t kEntries = 100000;
// Three kinds of query, 100 each, for 300 in all: exact sources, edited sources and stranger
// texts.
constexpr std::size_t kQueriesOfEachKind = 100;

// Texts made from fixed vocabularies by a seeded generator: the same in every run.
class Texts {
public:
  // Every draw in this class comes from this one generator, so entries and queries repeat from run
  // to run only while the order of calls stays the same.
  Texts() : random(20240601) {
    // 3000 Latin words of one to three consonant-vowel syllables, a quarter with an extra closing
    // consonant, for example "ba" or "tokim".
    const std::u16string consonants = u"bcdfghklmnprstvz", vowels = u"aeiou";
    for (int i = 0; i < 3000; ++i) {
      std::u16string word;
      for (std::size_t syllables = 1 + random() % 3; syllables > 0; --syllables) {
        word += consonants[random() % consonants.size()];
        word += vowels[random() % vowels.size()];
      }
      if (random() % 4 == 0) word += consonants[random() % consonants.size()];
      words.push_back(word);
    }
    for (int i = 0; i < 800; ++i) {
      std::u16string word;
      // 800 CJK words of one or two ideographs from the 3000 code points starting at U+4E00.
      for (std::size_t n = 1 + random() % 2; n > 0; --n) word += static_cast<char16_t>(0x4E00 + random() % 3000);
      cjkWords.push_back(word);
    }
  }

  std::u16string sentence() {
    std::u16string text;
    // Three to ten words, joined by single spaces.
    for (std::size_t n = 3 + random() % 8; n > 0; --n) {
      if (!text.empty()) text += u' ';
      text += pick(words);
    }
    // Every word starts with a lowercase ASCII consonant, so this shift capitalises it.
    text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
    return text + (random() % 3 == 0 ? u"!" : u".");
  }
  std::u16string cjkSentence() {
    std::u16string text;
    // Four to twelve CJK words with no spaces between them.
    for (std::size_t n = 4 + random() % 9; n > 0; --n) text += pick(cjkWords);
    return text + u"。";
  }
  std::u16string word() { return pick(words); }
  // Text of letters no word of the vocabularies holds.
  std::u16string stranger() {
    std::u16string text;
    // 12 to 51 characters: about one in five is a space, and the rest are w, x or y.
    for (std::size_t n = 12 + random() % 40; n > 0; --n) text += static_cast<char16_t>(random() % 5 == 0 ? u' ' : u'w' + random() % 3);
    return text;
  }
  // `text` with a few characters replaced, inserted or deleted.
  std::u16string edited(std::u16string text) {
    // One to three edits: replace with 'x', insert 'q' or delete. The loop stops early if
    // deletions empty the text.
    for (std::size_t n = 1 + random() % 3; n > 0 && !text.empty(); --n) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = u'x'; break;
        case 1: text.insert(at, 1, u'q'); break;
        default: text.erase(at, 1);
      }
    }
    return text;
  }
  // `n` must not be zero.
  std::size_t below(std::size_t n) { return random() % n; }

private:
  // Returns a reference into a vector that no longer changes after construction, so it stays valid
  // while this Texts lives.
  const std::u16string& pick(const std::vector<std::u16string>& from) { return from[random() % from.size()]; }

  std::mt19937 random;
  std::vector<std::u16string> words, cjkWords;
};

// Of 100 draws, 0–9 give a near-duplicate of an earlier entry, 10–14 a CJK sentence, 15–16 a
// single word and the rest a Latin sentence. On the very first entry, kind 3 falls through to a
// CJK sentence.
std::vector<MemoryEntry> MakeEntries(Texts& texts) {
  std::vector<MemoryEntry> entries;
  entries.reserve(kEntries);
  for (std::size_t i = 0; i < kEntries; ++i) {
    std::u16string source;
    const std::size_t kind = texts.below(100);
    if (kind < 10 && !entries.empty()) {
      source = texts.edited(entries[texts.below(entries.size())].source);
    } else if (kind < 15) {
      source = texts.cjkSentence();
    } else if (kind < 17) {
      source = texts.word();
    } else {
      source = texts.sentence();
    }
    const std::string number = std::to_string(i);
    // The translation carries the entry's index, so comparing translations tells which entry won.
    std::u16string translation = u"перевод №";
    translation.append(number.begin(), number.end());
    std::string game = "Game", place = "c";
    // Entries cycle over 50 jar names and 300 class names.
    game += std::to_string(i % 50) + ".jar";
    place += std::to_string(i % 300) + ".class:" + number;
    entries.push_back({source, translation, "ru", game, place});
  }
  return entries;
}

std::vector<std::u16string> MakeQueries(Texts& texts, const std::vector<MemoryEntry>& entries) {
  std::vector<std::u16string> queries;
  // Queries 0–99 are exact, 100–199 edited and 200–299 strangers; the index in a mismatch message
  // tells its kind.
  for (std::size_t i = 0; i < kQueriesOfEachKind; ++i) queries.push_back(entries[texts.below(entries.size())].source);
  for (std::size_t i = 0; i < kQueriesOfEachKind; ++i) queries.push_back(texts.edited(entries[texts.below(entries.size())].source));
  for (std::size_t i = 0; i < kQueriesOfEachKind; ++i) queries.push_back(texts.stranger());
  return queries;
}

// A similarity of -1 means nothing was offered. Equality compares both the similarity and the
// translation.
struct Best {
  int similarity = -1;
  std::u16string translation;
  bool operator==(const Best&) const = default;
};

// The peer: every entry's similarity, the most alike and then the latest added winning.
Best PlainScan(const std::vector<std::u32string>& sources, const std::vector<MemoryEntry>& entries,
               const std::u16string& query) {
  const std::u32string points = CodePoints(query);
  Best best;
  std::size_t at = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const int similarity = SimilarityAtLeast(points, sources[i], TranslationMemory::kLeastSimilarity);
    // The >= lets a later entry replace an earlier one of equal similarity, so the latest added
    // wins a tie.
    if (similarity >= best.similarity && similarity >= TranslationMemory::kLeastSimilarity) {
      best.similarity = similarity;
      at = i;
    }
  }
  if (best.similarity >= 0) best.translation = entries[at].translation;
  return best;
}

// With an even count this takes the upper middle; for 300 times that is index 150. An empty vector
// must not be passed.
double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: memory-bench FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  // Clears the folder so the memory starts empty on every run.
  std::filesystem::remove_all(folder);
  Result<std::unique_ptr<TranslationMemory>> opened = TranslationMemory::Open((folder / "memory.sqlite").string());
  if (!opened) {
    std::cerr << opened.error().describe() << "\n";
    return 1;
  }
  TranslationMemory& memory = **opened;
  Texts texts;
  const std::vector<MemoryEntry> entries = MakeEntries(texts);
  const auto adding = Clock::now();
  if (Result<MemoryAdded> added = memory.add(entries); !added) {
    std::cerr << added.error().describe() << "\n";
    return 1;
  }
  const double addTime = Since(adding);
  const std::vector<std::u16string> queries = MakeQueries(texts, entries);

  // A first round warms the caches; the second is timed.
  for (const std::u16string& query : queries) (void)memory.suggestions(query, "ru");
  std::vector<double> times, peerTimes;
  std::vector<Best> found;
  for (const std::u16string& query : queries) {
    const auto start = Clock::now();
    const std::vector<Suggestion> suggestions = memory.suggestions(query, "ru");
    times.push_back(Since(start));
    // Only the front suggestion is compared with the scan's best.
    found.push_back(suggestions.empty() ? Best{} : Best{suggestions.front().similarity, suggestions.front().translation});
  }
  std::vector<std::u32string> sources;
  // Entries are converted to code points once, outside the timing, so the scan's times include
  // only the query's conversion.
  for (const MemoryEntry& entry : entries) sources.push_back(CodePoints(entry.source));
  std::size_t mismatches = 0, offered = 0;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const auto start = Clock::now();
    const Best best = PlainScan(sources, entries, queries[i]);
    peerTimes.push_back(Since(start));
    // Counts the queries for which the scan found any entry at or above the least similarity.
    offered += best.similarity >= 0;
    if (best != found[i]) {
      ++mismatches;
      std::cerr << "memory-bench: query " << i << ": the memory's best is " << found[i].similarity
                << "%, the plain scan's " << best.similarity << "%\n";
    }
  }
  std::printf("memory_entries %zu\nmemory_queries %zu\nmemory_offered %zu\nmemory_add %.6f\n", memory.size(),
              queries.size(), offered, addTime);
  std::printf("memory_suggest %.6f\nmemory_suggest_worst %.6f\nmemory_suggest_peer %.6f\nmemory_mismatches %zu\n",
              Median(times), *std::max_element(times.begin(), times.end()), Median(peerTimes), mismatches);
  return 0;
}
