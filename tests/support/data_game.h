#pragma once

// A game built at test time whose texts no literal of its code names (see data_game/g.java):
// string tables of a one-byte count and readUTF strings, named by the records of a language table;
// two dialogue files, a header and numbered lines, whose names the code builds from a character
// and a number; skill names in a file with an image's extension; a data file of sections located by
// a table at its start, one of them the menus and help. Beside them an image and a level file of
// numbers alone. Needs JAVA and DATA_GAME_CLASSES defined by the test's build.

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_jar.h"
#include "support/resource_game.h"
#include "support/temp_dir.h"

inline std::vector<uint8_t> CountedTable(const std::vector<std::string>& texts) {
  std::vector<uint8_t> table{static_cast<uint8_t>(texts.size())};
  for (const std::string& text : texts) PutUtf(table, text);
  return table;
}

// A magic number, then the count of lines, each an id and its text.
inline std::vector<uint8_t> Dialogue(const std::vector<std::string>& lines) {
  std::vector<uint8_t> file{0xCA, 0xFE, 0x00, 0x01};
  PutU2(file, static_cast<unsigned>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PutU2(file, static_cast<unsigned>(10 + i));
    PutUtf(file, lines[i]);
  }
  return file;
}

// Numbers as a section of level data or sound holds them.
inline std::vector<uint8_t> SectionNumbers(uint8_t seed) {
  std::vector<uint8_t> numbers;
  for (unsigned i = 0; i < 9; ++i) numbers.push_back(static_cast<uint8_t>(seed + i * 29));
  return numbers;
}

// A short count of sections, then each one's offset from the table's end and length, as shorts;
// then the level's numbers, the menus (a short count and the texts) with the help (a short id and
// its text), and the sound's numbers.
inline std::vector<uint8_t> SectionedData(const std::vector<std::string>& menus, const std::string& help) {
  std::vector<uint8_t> menuSection;
  PutU2(menuSection, static_cast<unsigned>(menus.size()));
  for (const std::string& menu : menus) PutUtf(menuSection, menu);
  PutU2(menuSection, 5);
  PutUtf(menuSection, help);
  const std::vector<std::vector<uint8_t>> sections = {SectionNumbers(3), menuSection, SectionNumbers(200)};
  std::vector<uint8_t> file;
  PutU2(file, static_cast<unsigned>(sections.size()));
  unsigned offset = 0;
  for (const std::vector<uint8_t>& section : sections) {
    PutU2(file, offset);
    PutU2(file, static_cast<unsigned>(section.size()));
    offset += static_cast<unsigned>(section.size());
  }
  for (const std::vector<uint8_t>& section : sections) file.insert(file.end(), section.begin(), section.end());
  return file;
}

// The smallest PNG: one transparent pixel.
inline const std::vector<uint8_t> kOnePixelPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D,
    0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Writes `dir/Data.jar`.
inline ShellRun BuildDataGame(const TempDir& dir) {
  const std::string files = dir.file("data");
  ShellRun built = RunShell("mkdir -p " + Quoted(files + "/t") + " && cp " +
                            Quoted(std::string(DATA_GAME_CLASSES) + "/g.class") + " " + Quoted(files));
  if (built.code != 0) return built;
  std::vector<uint8_t> langs{2};
  for (const std::string text : {"English", "en", "/t/en.bin", "Deutsch", "de", "t/de.bin"}) PutUtf(langs, text);
  WriteFileBytes(files + "/t/langs.bin", langs);
  WriteFileBytes(files + "/t/en.bin", CountedTable({"New game", "Options", "Quit"}));
  WriteFileBytes(files + "/t/de.bin", CountedTable({"Neues Spiel", "Optionen", "Ende"}));
  WriteFileBytes(files + "/d0", Dialogue({"Where is the key?", "Behind the door."}));
  WriteFileBytes(files + "/d1", Dialogue({"Thank you, stranger."}));
  std::vector<uint8_t> skills;
  for (const std::string text : {"Fireball", "Ice wall"}) PutUtf(skills, text);
  WriteFileBytes(files + "/s.png", skills);
  WriteFileBytes(files + "/i.png", kOnePixelPng);
  WriteFileBytes(files + "/h.dat", SectionedData({"MAIN MENU", "Play", "Help"}, "PRESS 5 TO SKIP"));
  std::vector<uint8_t> level(64);
  for (std::size_t i = 0; i < level.size(); ++i) level[i] = static_cast<uint8_t>(i * 7 % 5);
  WriteFileBytes(files + "/lvl.bin", level);
  return RunShell("cd " + Quoted(files) + " && zip -q -X -D " + Quoted(dir.file("Data.jar")) +
                  " g.class t/langs.bin t/en.bin t/de.bin d0 d1 s.png i.png lvl.bin h.dat");
}

// Runs the game `jar` in the language of `code`, its output in UTF-8.
inline ShellRun RunDataGame(const std::string& jar, const std::string& code = "en") {
  return RunShell(std::string(JAVA) + " -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -cp " + Quoted(jar) + " g " + code);
}
