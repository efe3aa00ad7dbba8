#include "document/resource_scan.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "document/resource_part.h"
#include "resource/entry_content.h"

namespace {
// How the code would have to read bytes of a layout for them to read so.
FoundResource ReadingOf(LayoutName layout, std::size_t entry = 0) {
  FoundResource found{entry, {}, {}};
  switch (layout) {
    case LayoutName::Records: found.decoding.reading = ResourceReading::Records; break;
    case LayoutName::CharacterMap:
    case LayoutName::Lines: found.decoding.reading = ResourceReading::Text; break;
    // The game would read the bytes and cut the strings out itself.
    case LayoutName::NulStrings:
    case LayoutName::ByteStrings:
      found.decoding.reading = ResourceReading::Other;
      found.layout = layout;
      break;
  }
  return found;
}

// Nothing tells what a text found by its shape alone is for, unless its shape says it is a name.
void ForgetUses(DocumentPart& part) {
  for (TextUnit& unit : part.units) {
    if (unit.kindFound == Kind::Text) unit.kindFound = Kind::Unknown;
  }
}

}  // namespace

Result<DocumentPart> ReadByShape(const std::string& name, std::span<const uint8_t> bytes) {
  for (const ResourceLayout& layout : ResourceLayouts()) {
    if (!layout.detect(bytes, {})) continue;
    Result<DocumentPart> part = ReadResourcePart(name, bytes, ReadingOf(layout.name));
    if (!part) return part;
    part->resource.evidence = Evidence::Shape;
    ForgetUses(*part);
    return part;
  }
  return Error{name + ": no text was found in it.", {}};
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
      if (!LayoutOf(LayoutName::CharacterMap).detect(bytes, {.charset = {}, .lines = TextLayout::Lines, .characterMap = map.characters})) continue;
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
    const FoundResource shape = ReadingOf(shaped.resource.layout, entry);
    // Where no method of the game is seen to open a name it is given, a name in the game's data is
    // evidence enough that the game reads the entry, so its texts get the kinds of their shapes.
    FoundResource found = finder.openerReading(entry, shape.decoding.reading).value_or(shape);
    found.layout = shape.layout;
    Result<std::vector<uint8_t>> bytes = jar.read(entry);
    if (!bytes) return;
    Result<DocumentPart> part = ReadResourcePart(jar.entries()[entry].name, *bytes, found);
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
