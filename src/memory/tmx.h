#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "memory/memory_entry.h"

// Translation memories exchanged with other tools as TMX 1.4 files.
//
// A file written holds one translation unit per entry: its game and place as the properties
// "x-game" and "x-place", the source text, then the translation in the entry's language. The
// source language of the games is not known, so it is written as "und".
//
// A file read may be TMX 1.1 to 1.4 from any tool. In each unit the variant in the header's source
// language (or, for "*all*" or none in it, the first) is the source; each other variant is a
// translation into its language. A unit without "x-place" takes its "tuid" as its place, so that
// the different translations of one text in such a file are all kept. Inline elements of a
// segment (<bpt>, <ept>, <ph>, <it>, <hi>, <ut>, <sub>) are unwrapped: their markup is dropped
// and the characters inside them stay where they stood, which in a plain-text file are the
// characters of the text itself (a "%d" wrapped in <ph> stays "%d").

// What a TMX file gave.
struct TmxContent {
  std::vector<MemoryEntry> entries;
  // How many translations were left out, by why ("empty translation").
  std::map<std::string, std::size_t> leftOut;
};

// Reads the whole file before giving anything; a file that is not XML or not TMX is an error
// that names the file and the line, and so is one with markup nested more than 1,000 levels deep
// in a segment or an element of more than 1,000 attributes.
Result<TmxContent> ReadTmx(const std::string& path);

struct TmxWritten {
  std::size_t entries = 0;
  // Entries left out because a text holds a character XML 1.0 cannot carry (a control character
  // other than tab, line feed and carriage return, U+FFFE or U+FFFF): no reader could read the
  // file back with it, and replacing the character would change the text.
  std::size_t leftOut = 0;
};

// Writes the entries to `path` atomically: the file holds its old content or the whole new one.
Result<TmxWritten> WriteTmx(const std::string& path, std::span<const MemoryEntry> entries);
