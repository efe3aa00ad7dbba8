#pragma once

#include <vector>

#include "document/document.h"
#include "document/resource_finder.h"
#include "jar/jar.h"

// The resources of a game that hold text, read, with what was wrong with the others.
struct ResourceScan {
  std::vector<DocumentPart> parts;  // in the jar's order; units without translations or side files
  std::vector<OpenProblem> problems;
};

// The texts of an entry's bytes by their shape alone: lines of text in a charset a detector finds,
// else strings as readUTF reads them; units of unknown kind unless they look like names. Fails
// when the bytes hold none worth listing: a few letters between length bytes turn up in any data.
Result<DocumentPart> ReadByShape(const std::string& name, std::span<const uint8_t> bytes);

// Reads every entry that may hold text: those the code is seen to read as it reads them, those a
// text of another entry names as the game's methods that open any name read them, and every other
// one by the shape of its bytes (unless `byShape` is false), its units then of unknown kind.
// Images, sounds and fonts are left out by their bytes. A text that names an entry is technical
// wherever it stands.
ResourceScan ScanResources(const Jar& jar, const ResourceFinder& finder, bool byShape = true);
