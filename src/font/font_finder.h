#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "font/bitmap_font.h"

class Jar;

// The entries of a game as its fonts are read: the jar's, with those edited in the side folder
// ("Game.rus/font.png") in their place.
class GameEntries {
public:
  GameEntries(const Jar& jar, std::string editedFolder);

  const Jar& jar() const { return archive; }
  const std::string& editedFolder() const { return folder; }
  // The entry's bytes: the edited file where there is one, else the jar's; nothing when neither reads.
  std::optional<std::vector<uint8_t>> read(const std::string& name) const;
  // The side folder's file for the entry, whether or not it is there yet.
  std::string editedPath(const std::string& name) const;

private:
  const Jar& archive;
  std::string folder;
};

// The map a class's literal (its entry and String entry) stands for, when not its own text: the
// map grown by letters added to its font.
using MapText = std::function<std::optional<std::u16string>(const std::string& entry, int32_t stringIndex)>;

// Every font the game draws from an image: those whose map a class's literal gives beside code
// that cuts images, with their image and geometry, then those that file layouts hold, in the
// order of the jar's entries. With `classes`, only those classes are looked into for maps: the
// ones an analysis of the game found to hold them.
std::vector<BitmapFont> FindFonts(const GameEntries& game, const MapText& mapText = {},
                                  const std::set<std::string>* classes = nullptr);
// Those of them that file layouts hold, their maps in resources.
std::vector<BitmapFont> FindFileFonts(const GameEntries& game);
