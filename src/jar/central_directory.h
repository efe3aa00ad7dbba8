#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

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
Result<std::vector<CentralEntry>> ReadCentralDirectory(std::span<const uint8_t> archive);

// Where a local header's parts lie.
struct LocalHeader {
  std::size_t extraOffset = 0;
  std::size_t extraLength = 0;
  std::size_t dataOffset = 0;
};
// The local header of `entry`, when one lies whole inside the archive.
std::optional<LocalHeader> ReadLocalHeader(std::span<const uint8_t> archive, const CentralEntry& entry);

// Offsets of the DOS time inside a header, for putting the original time back after libzip wrote it.
inline constexpr std::size_t kCentralTimeOffset = 12;
inline constexpr std::size_t kLocalTimeOffset = 10;
