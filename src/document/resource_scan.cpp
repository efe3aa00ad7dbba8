#include "document/resource_scan.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "document/resource_part.h"
#include "resource/char_map_text.h"
#include "resource/entry_content.h"

namespace {
// Bytes of text files are printable but for line ends, tabs and the odd form feed or end-of-file
// mark; anything else below a space is binary.
bool LooksLikeText(std::span<const uint8_t> bytes) {
  const bool control = std::any_of(bytes.begin(), bytes.end(), [](uint8_t c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A;
  });
  const bool letter = std::any_of(bytes.begin(), bytes.end(), [](uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
  });
  return !control && letter;
}

// What a read by shape takes the bytes for.
FoundResource ShapeReading(std::span<const uint8_t> bytes) {
  FoundResource found{0, {}, {}};
  found.decoding.reading = LooksLikeText(bytes) ? ResourceReading::Text : ResourceReading::Records;
  return found;
}

// A few letters between length bytes turn up in any binary data by chance. Bytes found by shape
// alone are taken for a string table where strings fill a good part of them, or where one reads
// as words.
bool WorthListing(const DocumentPart& part, std::size_t size) {
  if (part.kind != PartKind::RecordFile) return true;
  std::size_t covered = 0;
  bool words = false;
  for (const TextUnit& unit : part.units) {
    covered += 2 + unit.source.size();
    const auto letters = std::count_if(unit.source.begin(), unit.source.end(), [](char16_t c) {
      return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0;
    });
    const auto spaces = std::count(unit.source.begin(), unit.source.end(), u' ');
    words = words || (letters >= 4 && 10 * (letters + spaces) >= 7 * static_cast<std::ptrdiff_t>(unit.source.size()));
  }
  return words || 10 * covered >= 3 * size;
}

// Nothing tells what a text found by its shape alone is for, unless its shape says it is a name.
void ForgetUses(DocumentPart& part) {
  for (TextUnit& unit : part.units) {
    if (unit.kindFound == Kind::Text) unit.kindFound = Kind::Unknown;
  }
}

}  // namespace

Result<DocumentPart> ReadByShape(const std::string& name, std::span<const uint8_t> bytes) {
  Result<DocumentPart> part = ReadResourcePart(name, bytes, ShapeReading(bytes));
  if (!part) return part;
  if (!WorthListing(*part, bytes.size())) return Error{name + ": no text was found in it.", {}};
  part->resource.evidence = Evidence::Shape;
  ForgetUses(*part);
  return part;
}

namespace {
class Scanner {
public:
  Scanner(const Jar& jar, const ResourceFinder& finder, bool byShape) : jar(jar), finder(finder), byShape(byShape) {}

  ResourceScan scan() {
    for (const FoundResource& found : finder.found()) byCode.emplace(found.entry, found);
    for (const std::size_t entry : finder.candidates()) {
      if (byShape || byCode.count(entry)) read(entry);
    }
    followNames();
    ResourceScan scan;
    scan.problems = std::move(problems);
    for (auto& [entry, part] : parts) {
      if (!part.units.empty()) scan.parts.push_back(std::move(part));
    }
    return scan;
  }

private:
  void read(std::size_t entry) {
    const std::string& name = jar.entries()[entry].name;
    Result<std::vector<uint8_t>> bytes = jar.read(entry);
    if (!bytes) {
      problems.push_back({name, bytes.error()});
      return;
    }
    if (ContentOf(*bytes) != EntryContent::Other) return;
    const auto code = byCode.find(entry);
    // A file whose every string decodes through a map of the code is read through it, even where
    // the code reads its tail with readUTF too.
    if (std::optional<FoundResource> mapped = throughCharacterMap(entry, *bytes)) {
      keep(entry, ReadResourcePart(name, *bytes, *mapped), Evidence::Code);
    } else if (code != byCode.end()) {
      keep(entry, ReadResourcePart(name, *bytes, code->second), Evidence::Code);
    } else if (Result<DocumentPart> part = ReadByShape(name, *bytes)) {
      keep(entry, std::move(part), Evidence::Shape);
    }
  }

  // Bytes that all decode through a map of the code, laid out as strings, are what that code reads.
  std::optional<FoundResource> throughCharacterMap(std::size_t entry, std::span<const uint8_t> bytes) const {
    for (const auto& [className, map] : finder.characterMaps()) {
      if (!FindCharMapStrings(bytes, map.characters).layout) continue;
      FoundResource found{entry, {}, className, map.characters};
      found.decoding.methodName = map.method;
      found.decoding.methodDescriptor = map.descriptor;
      return found;
    }
    return std::nullopt;
  }

  void keep(std::size_t entry, Result<DocumentPart> part, Evidence evidence) {
    if (!part) {
      // Bytes that only looked like text are no problem of the game's.
      if (evidence != Evidence::Shape) problems.push_back({jar.entries()[entry].name, part.error()});
      return;
    }
    part->resource.evidence = evidence;
    parts.insert_or_assign(entry, std::move(*part));
  }

  // A text that names an entry is a name, and the entry it names is read as the game reads the
  // names it is given; that entry's texts may name more.
  void followNames() {
    std::deque<std::size_t> named;
    for (auto& [entry, part] : parts) markNames(part, named);
    std::set<std::size_t> followed;
    while (!named.empty()) {
      const std::size_t entry = named.front();
      named.pop_front();
      if (!followed.insert(entry).second) continue;
      const auto part = parts.find(entry);
      if (part == parts.end() || part->second.resource.evidence != Evidence::Shape) continue;
      rereadNamed(entry, part->second);
      markNames(parts.at(entry), named);
    }
  }

  void markNames(DocumentPart& part, std::deque<std::size_t>& named) const {
    for (TextUnit& unit : part.units) {
      const std::optional<std::size_t> entry = finder.entryNamed(unit.source);
      if (!entry) continue;
      unit.kindFound = Kind::Technical;
      named.push_back(*entry);
    }
  }

  void rereadNamed(std::size_t entry, DocumentPart& shaped) {
    const ResourceReading reading = shaped.kind == PartKind::TextFile ? ResourceReading::Text : ResourceReading::Records;
    std::optional<FoundResource> found = finder.openerReading(entry, reading);
    if (!found) {
      // No method of the game is seen to open a name it is given; a name in the game's data is
      // evidence enough that the game reads the entry, so its texts get the kinds of their shapes.
      found.emplace(FoundResource{entry, {}, {}});
      found->decoding.reading = reading;
    }
    Result<std::vector<uint8_t>> bytes = jar.read(entry);
    if (!bytes) return;
    Result<DocumentPart> part = ReadResourcePart(jar.entries()[entry].name, *bytes, *found);
    if (!part || part->units.size() != shaped.units.size()) {
      shaped.resource.evidence = Evidence::DataName;
      return;
    }
    part->resource.evidence = Evidence::DataName;
    for (std::size_t i = 0; i < part->units.size(); ++i) {
      if (shaped.units[i].kindFound == Kind::Technical) part->units[i].kindFound = Kind::Technical;
    }
    shaped = std::move(*part);
  }

  const Jar& jar;
  const ResourceFinder& finder;
  const bool byShape;
  std::map<std::size_t, FoundResource> byCode;
  std::map<std::size_t, DocumentPart> parts;  // by entry, so in the jar's order
  std::vector<OpenProblem> problems;
};
}  // namespace

ResourceScan ScanResources(const Jar& jar, const ResourceFinder& finder, bool byShape) {
  return Scanner(jar, finder, byShape).scan();
}
