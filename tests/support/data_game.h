#pragma once

// A game built at test time whose texts no literal of its code names (see data_game/g.java):
// string tables of a one-byte count and readUTF strings, named by the records of a language table;
// two dialogue files, a header and numbered lines, whose names the code builds from a character
// and a number; skill names in a file with an image's extension. Beside them an image and a
// level file of numbers alone. Needs JAVA and DATA_GAME_CLASSES defined by the test's build.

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
  std::vector<uint8_t> level(64);
  for (std::size_t i = 0; i < level.size(); ++i) level[i] = static_cast<uint8_t>(i * 7 % 5);
  WriteFileBytes(files + "/lvl.bin", level);
  return RunShell("cd " + Quoted(files) + " && zip -q -X -D " + Quoted(dir.file("Data.jar")) +
                  " g.class t/langs.bin t/en.bin t/de.bin d0 d1 s.png i.png lvl.bin");
}

// Runs the game `jar` in the language of `code`, its output in UTF-8.
inline ShellRun RunDataGame(const std::string& jar, const std::string& code = "en") {
  return RunShell(std::string(JAVA) + " -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -cp " + Quoted(jar) + " g " + code);
}
