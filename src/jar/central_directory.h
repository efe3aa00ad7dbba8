#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

class SaveOutput;

// Where a reading of the central directory finds an archive's bytes: all held in memory, or read a
// part at a time from a file that is not, such as a jar just written.
class ArchiveBytes {
public:
  virtual ~ArchiveBytes() = default;
  virtual std::size_t size() const = 0;
  // The `n` bytes at `at`, valid until the next read; nothing when they do not all lie in the archive.
  virtual std::optional<std::span<const uint8_t>> read(std::size_t at, std::size_t n) = 0;
};

class MemoryArchive final : public ArchiveBytes {
public:
  explicit MemoryArchive(std::span<const uint8_t> bytes) : bytes(bytes) {}
  std::size_t size() const override { return bytes.size(); }
  std::optional<std::span<const uint8_t>> read(std::size_t at, std::size_t n) override;

private:
  std::span<const uint8_t> bytes;
};

// The archive being written to `out`, read back as far as it is written.
class OutputArchive final : public ArchiveBytes {
public:
  explicit OutputArchive(SaveOutput& out) : out(out) {}
  std::size_t size() const override;
  std::optional<std::span<const uint8_t>> read(std::size_t at, std::size_t n) override;

private:
  SaveOutput& out;
  std::vector<uint8_t> buffer;
};

// One entry as the archive's central directory records it, read straight from the bytes. libzip
// hides part of this (ZIP64 records, the DOS time as written, the general-purpose flags), and a
// hostile archive must be named and refused before libzip acts on it.
struct CentralEntry {
  std::string name;  // the name's bytes as stored
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t dosTime = 0;
  uint16_t dosDate = 0;
  uint32_t crc = 0;
  uint64_t compressedSize = 0;
  uint64_t size = 0;
  std::size_t headerOffset = 0;  // where the central header starts
  std::size_t extraOffset = 0;   // the central header's extra fields
  std::size_t extraLength = 0;
  std::size_t localOffset = 0;   // where the local header starts
  bool zip64 = false;            // sizes or offset deferred to a ZIP64 extra field
};

// Reads the end record and every central header, checking each against the bounds of the bytes,
// and the local header each points to, which must name the same entry with the same method and,
// unless a data descriptor follows, the same sizes and CRC; its data must end before the central
// directory. Refuses ZIP64 archives, archives of more than 65,535 entries and archives that span
// disks.
Result<std::vector<CentralEntry>> ReadCentralDirectory(ArchiveBytes& archive);
inline Result<std::vector<CentralEntry>> ReadCentralDirectory(std::span<const uint8_t> archive) {
  MemoryArchive bytes(archive);
  return ReadCentralDirectory(bytes);
}

// Where a local header's parts lie.
struct LocalHeader {
  std::size_t extraOffset = 0;
  std::size_t extraLength = 0;
  std::size_t dataOffset = 0;
  uint16_t flags = 0;
  uint16_t dosTime = 0;
  uint16_t dosDate = 0;
};
// The local header of `entry`, when one lies whole inside the archive.
std::optional<LocalHeader> ReadLocalHeader(ArchiveBytes& archive, const CentralEntry& entry);
inline std::optional<LocalHeader> ReadLocalHeader(std::span<const uint8_t> archive, const CentralEntry& entry) {
  MemoryArchive bytes(archive);
  return ReadLocalHeader(bytes, entry);
}

// Offsets of the general-purpose flags and the DOS time inside a header, for putting the original
// ones back after libzip wrote them.
inline constexpr std::size_t kCentralFlagsOffset = 8;
inline constexpr std::size_t kLocalFlagsOffset = 6;
inline constexpr std::size_t kCentralTimeOffset = 12;
inline constexpr std::size_t kLocalTimeOffset = 10;
// The general-purpose flag that says the entry's name (and comment) is UTF-8.
inline constexpr uint16_t kUtf8NameFlag = 0x0800;
