#pragma once

// A game built at test time whose texts are mostly outside its classes, as many Java ME games
// keep them: menus in a key=value file read as ISO8859_1, help in a GBK file read through
// new String(bytes, "GBK"), item names in a record file of a u2 count and u4 offsets read with
// readUTF, and its name in its manifest and JAD. Its class `r` runs on the JVM and prints them all.
// Needs JAVA and RESOURCE_GAME_CLASSES (the classes, compiled by tests/CMakeLists.txt) defined by
// the test's build.

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_jar.h"
#include "support/temp_dir.h"

inline void PutU2(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

inline void PutU4(std::vector<uint8_t>& out, uint32_t value) {
  PutU2(out, value >> 16);
  PutU2(out, value & 0xFFFF);
}

inline void PutUtf(std::vector<uint8_t>& out, const std::string& ascii) {
  PutU2(out, static_cast<unsigned>(ascii.size()));
  out.insert(out.end(), ascii.begin(), ascii.end());
}

// Records of an id, a name, a price and a description, behind a count and their offsets.
inline std::vector<uint8_t> ItemRecords(const std::vector<std::pair<std::string, std::string>>& items) {
  std::vector<std::vector<uint8_t>> records;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::vector<uint8_t> record;
    PutU4(record, static_cast<uint32_t>(100 + i));
    PutUtf(record, items[i].first);
    PutU2(record, static_cast<unsigned>(10 * (i + 1)));
    PutUtf(record, items[i].second);
    records.push_back(record);
  }
  std::vector<uint8_t> file;
  PutU2(file, static_cast<unsigned>(records.size()));
  uint32_t offset = static_cast<uint32_t>(2 + 4 * records.size());
  for (const std::vector<uint8_t>& record : records) {
    PutU4(file, offset);
    offset += static_cast<uint32_t>(record.size());
  }
  for (const std::vector<uint8_t>& record : records) file.insert(file.end(), record.begin(), record.end());
  return file;
}

inline const std::string kResourceGameManifest =
    "Manifest-Version: 1.0\r\nMIDlet-Name: Aventura\r\nMIDlet-Vendor: Estudio\r\n"
    "MIDlet-1: Aventura, /i.png, r\r\nMIDlet-Version: 1.0\r\n\r\n";

// `helpGbk` is the help text's bytes in GBK. Writes `dir/Game.jar` and `dir/Game.jad`.
inline ShellRun BuildResourceGame(const TempDir& dir, const std::vector<uint8_t>& helpGbk) {
  const std::string classes = dir.file("classes");
  ShellRun built = RunShell("mkdir -p " + Quoted(classes) + " && cp " + Quoted(std::string(RESOURCE_GAME_CLASSES) + "/r.class") +
                            " " + Quoted(std::string(RESOURCE_GAME_CLASSES) + "/q.class") + " " + Quoted(classes));
  if (built.code != 0) return built;
  const std::string menus = "# menus\r\njogar=Jogar\r\nsair=Sa\xEDr\r\n\r\ninstrucoes=Instru\xE7\xF5" "es\r\n";
  WriteFileBytes(classes + "/m.properties", {menus.begin(), menus.end()});
  WriteFileBytes(classes + "/help.txt", helpGbk);
  WriteFileBytes(classes + "/d.dat", ItemRecords({{"Sword", "Cuts well"}, {"Shield", "Stops arrows"}}));
  WriteFileBytes(dir.file("MANIFEST.MF"), {kResourceGameManifest.begin(), kResourceGameManifest.end()});
  built = RunShell("cd " + Quoted(classes) + " && mkdir -p META-INF && cp ../MANIFEST.MF META-INF/ && zip -q -X -D " +
                   Quoted(dir.file("Game.jar")) + " META-INF/MANIFEST.MF r.class q.class m.properties help.txt d.dat");
  const std::string jad = "MIDlet-Name: Aventura\r\nMIDlet-Jar-URL: Game.jar\r\nMIDlet-Jar-Size: " +
                          std::to_string(ReadFileBytes(dir.file("Game.jar")).size()) +
                          "\r\nMIDlet-Description: Uma aventura\r\nMIDlet-1: Aventura, /i.png, r\r\n";
  WriteFileBytes(dir.file("Game.jad"), {jad.begin(), jad.end()});
  return built;
}

// Runs the game `jar`, its output in UTF-8.
inline ShellRun RunResourceGame(const std::string& jar) {
  return RunShell(std::string(JAVA) + " -Dfile.encoding=UTF-8 -Dsun.stdout.encoding=UTF-8 -cp " + Quoted(jar) + " r");
}
