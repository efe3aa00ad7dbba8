/*
 * Makes and parses the names a save leaves in a folder: temporary files
 * ".verdalune-<tag><pid>-<n>", where the tag hashes the target's name, and journals
 * ".verdalune-journal-<pid>-<n>". TempWriter and JournalWriter read back the writer's pid, so a
 * later run can ask ProcessRuns whether that writer still lives. FolderOf, NameOf and InFolder
 * split and join paths, treating a lone "/" as the root.
 */
#include "io/save_names.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr std::string_view kTempPrefix = ".verdalune-";
constexpr std::string_view kJournalPrefix = ".verdalune-journal-";
constexpr std::size_t kTagHexDigits = 8;

// The digits at the front of `text`, taken off it; nothing unless 1 to 9 of them, no leading zero.
std::optional<long> TakeNumber(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // At most 9 digits keeps the value below 10^9, inside a long. A leading zero is refused so each
  // number has one spelling: "07" fails, "0" passes.
  if (digits == 0 || digits > 9 || (digits > 1 && text[0] == '0')) return std::nullopt;
  long value = 0;
  for (const char c : text.substr(0, digits)) value = value * 10 + (c - '0');
  text.remove_prefix(digits);
  return value;
}

// "<pid>-<n>" and nothing after: the writer's pid.
std::optional<pid_t> TakeWriterAndSerial(std::string_view rest) {
  const std::optional<long> pid = TakeNumber(rest);
  if (!pid || !rest.starts_with('-')) return std::nullopt;
  rest.remove_prefix(1);
  // The serial must end the name: "123-4x" is refused.
  if (!TakeNumber(rest) || !rest.empty()) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }  // npos + 1 is 0

std::string InFolder(const std::string& folder, const std::string& name) {
  // Avoids "//" at the root: ("/", "a") gives "/a".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string TargetTag(std::string_view targetName) {
  uint32_t hash = 2166136261u;  // FNV-1a
  // A 32-bit FNV-1a over the bytes as unsigned, printed as 8 lowercase hex digits, so every tag
  // has the fixed length that TempWriter checks.
  for (const char c : targetName) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  std::array<char, kTagHexDigits + 1> hex{};
  std::snprintf(hex.data(), hex.size(), "%08x", hash);
  return std::string(kTempPrefix) + hex.data() + "-";
}

std::optional<pid_t> TempWriter(std::string_view name, std::string_view tag) {
  // With a tag, the name must begin with exactly that tag; with an empty one, any well-formed tag
  // is accepted.
  if (!tag.empty()) {
    if (!name.starts_with(tag)) return std::nullopt;
    return TakeWriterAndSerial(name.substr(tag.size()));
  }
  // The prefix, 8 hex digits and a dash, with the dash at index tagSize - 1.
  const std::size_t tagSize = kTempPrefix.size() + kTagHexDigits + 1;
  if (!name.starts_with(kTempPrefix) || name.size() < tagSize || name[tagSize - 1] != '-') return std::nullopt;
  for (const char c : name.substr(kTempPrefix.size(), kTagHexDigits)) {
    if (!IsLowerHex(c)) return std::nullopt;
  }
  return TakeWriterAndSerial(name.substr(tagSize));
}

std::string JournalName(pid_t writer, unsigned serial) {
  // The serial wraps below 10^9 so it stays within the 9 digits that TakeNumber accepts.
  return std::string(kJournalPrefix) + std::to_string(writer) + "-" + std::to_string(serial % 1000000000u);
}

std::optional<pid_t> JournalWriter(std::string_view name) {
  if (!name.starts_with(kJournalPrefix)) return std::nullopt;
  return TakeWriterAndSerial(name.substr(kJournalPrefix.size()));
}

// A pid counts as running when it is this process, when a null signal reaches it, or when kill
// fails with anything but ESRCH, such as EPERM for another user's process.
bool ProcessRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }
