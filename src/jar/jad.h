#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A JAD (Java ME application descriptor): UTF-8 lines of `Name: value`, ended by CR LF, LF or CR.

// A JAD is a few lines of text; anything larger is not one.
inline constexpr uint64_t kMaxJadSize = uint64_t{4} << 20;

// The value of the first attribute named `name`, without the blanks around it.
std::optional<std::string> JadAttribute(std::span<const uint8_t> jad, std::string_view name);

// Whether the JAD's MIDlet-Jar-URL ends in the file name `jarFileName`.
bool JadNamesJar(std::span<const uint8_t> jad, std::string_view jarFileName);

struct RewrittenJad {
  std::vector<uint8_t> bytes;
  std::vector<std::string> notices;  // what the user must be told, such as a signature removed
};

// The JAD for a translated jar: MIDlet-Jar-Size and MIDlet-Jar-URL describe the new jar (added at
// the end when missing), the JAD's signature (MIDlet-Jar-RSA-SHA1, MIDlet-Certificate-*) goes, and
// every other line stays byte for byte with its own line end.
RewrittenJad RewriteJad(std::span<const uint8_t> jad, uint64_t jarSize, std::string_view jarFileName);

// The JAD that belongs to the jar at `jarPath`: `<name>.jad` beside it, else a `.jad` in the same
// folder whose MIDlet-Jar-URL names the jar.
std::optional<std::filesystem::path> FindJad(const std::filesystem::path& jarPath);
