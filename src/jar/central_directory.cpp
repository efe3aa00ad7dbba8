/*
 * Reads a zip archive's central directory straight from its bytes, reached through ArchiveBytes
 * either in memory or read back from a SaveOutput as it is written. ReadCentralDirectory finds the
 * end record by scanning backward, refuses ZIP64 and multi-disk archives, and parses the headers
 * in the recorded count. Only then does it check each entry's local header against its central
 * one. Every helper returns nothing when a read would leave the bytes, so a hostile offset or
 * length becomes an error and never an out-of-range access. A span from OutputArchive lies in its
 * reused buffer, so each is used before the next read.
 */
#include "jar/central_directory.h"

#include <optional>
#include <string_view>

#include "io/save_output.h"

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kLocalSize = 30;
constexpr uint16_t kDataDescriptorFlag = 0x0008;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kMaxComment = 0xffff;
constexpr std::size_t kMaxEntries = 0xffff;
constexpr uint16_t kZip64ExtraId = 0x0001;

// Little-endian reads at a position the caller has checked against the bytes.
uint16_t U16(std::span<const uint8_t> b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, std::size_t at) { return uint32_t{U16(b, at)} | uint32_t{U16(b, at + 2)} << 16; }
uint64_t U64(std::span<const uint8_t> b, std::size_t at) { return uint64_t{U32(b, at)} | uint64_t{U32(b, at + 4)} << 32; }

// Tests at <= size first, then n against what remains, so at + n is never computed and cannot
// wrap.
bool Fits(std::span<const uint8_t> b, std::size_t at, std::size_t n) { return at <= b.size() && n <= b.size() - at; }

Error Damaged(const std::string& why) { return Error{"The jar is damaged: " + why + ".", ""}; }

// The end record nearest the end whose comment fits in the bytes that follow it.
std::optional<std::size_t> FindEnd(ArchiveBytes& a) {
  if (a.size() < kEndSize) return std::nullopt;
  // A comment holds at most 65,535 bytes, so the record starts no earlier than that before its own
  // 22 bytes: for 100,000 bytes the scan starts at 34,443, for 100 bytes at 0.
  const std::size_t lowest = a.size() - kEndSize > kMaxComment ? a.size() - kEndSize - kMaxComment : 0;
  const std::optional<std::span<const uint8_t>> tail = a.read(lowest, a.size() - lowest);
  if (!tail) return std::nullopt;
  // The first position tried is the last where 22 bytes fit; a signature is taken only when its
  // comment length (at 20) fits in the bytes after the record, so a signature-like run inside a
  // longer comment is passed over.
  for (std::size_t at = tail->size() - kEndSize + 1; at-- > 0;) {
    if (U32(*tail, at) == kEndSignature && U16(*tail, at + 20) <= tail->size() - at - kEndSize) return lowest + at;
  }
  return std::nullopt;
}

Error TooManyEntries(uint64_t count) {
  return Error{"The jar has " + std::to_string(count) + " entries; at most 65,535 are supported.", ""};
}

// A ZIP64 end record is refused; it names its entry count when that is what made it necessary.
std::optional<Error> CheckZip64Locator(ArchiveBytes& a, std::size_t end) {
  // The locator lies immediately before the end record, so too few bytes there means there is
  // none.
  if (end < kZip64LocatorSize) return std::nullopt;
  const std::optional<std::span<const uint8_t>> locator = a.read(end - kZip64LocatorSize, kZip64LocatorSize);
  if (!locator || U32(*locator, 0) != kZip64LocatorSignature) return std::nullopt;
  const uint64_t at = U64(*locator, 8);
  // The record's offset must lie before the end record; one that does not, or cannot be read,
  // still leads to the generic refusal below.
  const std::optional<std::span<const uint8_t>> record = at < end ? a.read(at, 56) : std::nullopt;
  if (record && U32(*record, 0) == kZip64EndSignature && U64(*record, 32) > kMaxEntries) {
    return TooManyEntries(U64(*record, 32));
  }
  // Finding the locator's signature alone refuses the archive, whatever the record says.
  return Error{"The jar is a ZIP64 archive, which is not supported.", ""};
}

bool HasZip64Extra(std::span<const uint8_t> extra) {
  // Each extra field is a two-byte id and a two-byte length followed by that many bytes; a length
  // that runs past the end simply ends the walk.
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    if (U16(extra, at) == kZip64ExtraId) return true;
    at += 4 + std::size_t{U16(extra, at + 2)};
  }
  return false;
}

// The central header at `at` of the central directory `b`, which lies at `base` in the archive.
std::optional<CentralEntry> ReadHeader(std::span<const uint8_t> b, std::size_t at, std::size_t base) {
  if (!Fits(b, at, kCentralSize) || U32(b, at) != kCentralSignature) return std::nullopt;
  const std::size_t nameLength = U16(b, at + 28);
  const std::size_t extraLength = U16(b, at + 30);
  const std::size_t commentLength = U16(b, at + 32);
  // The 46-byte head was checked above; the three 16-bit lengths add at most 196,605, which cannot
  // overflow.
  if (at + kCentralSize + nameLength + extraLength + commentLength > b.size()) return std::nullopt;
  CentralEntry entry;
  // `base` turns positions in the directory slice into positions in the whole archive.
  entry.headerOffset = base + at;
  entry.flags = U16(b, at + 8);
  entry.method = U16(b, at + 10);
  entry.dosTime = U16(b, at + 12);
  entry.dosDate = U16(b, at + 14);
  entry.crc = U32(b, at + 16);
  entry.compressedSize = U32(b, at + 20);
  entry.size = U32(b, at + 24);
  entry.localOffset = U32(b, at + 42);
  const auto name = b.subspan(at + kCentralSize, nameLength);
  entry.name.assign(name.begin(), name.end());
  entry.extraOffset = base + at + kCentralSize + nameLength;
  entry.extraLength = extraLength;
  // A 32-bit field of all ones says the real value lies in a ZIP64 extra field, as does the
  // presence of that field.
  entry.zip64 = entry.compressedSize == 0xffffffff || entry.size == 0xffffffff || entry.localOffset == 0xffffffff ||
                HasZip64Extra(b.subspan(at + kCentralSize + nameLength, extraLength));
  return entry;
}

// Valid only where ReadHeader has already succeeded at `at`.
std::size_t HeaderLength(std::span<const uint8_t> b, std::size_t at) {
  return kCentralSize + std::size_t{U16(b, at + 28)} + U16(b, at + 30) + U16(b, at + 32);
}

// Headers past the recorded count: an archive whose count wrapped past 65,535 still lists them all.
Error ExtraHeaders(std::span<const uint8_t> b, std::size_t at, std::size_t counted) {
  // Base 0 suffices, as only whether each header parses is used. A count field of 4 over 65,540
  // headers counts 65,540 here and reports too many entries.
  while (ReadHeader(b, at, 0)) {
    at += HeaderLength(b, at);
    ++counted;
  }
  if (counted > kMaxEntries) return TooManyEntries(counted);
  return Damaged("the size of the central directory disagrees with its entry count");
}

// The local header of `entry`, when it lies whole before `limit`.
std::optional<LocalHeader> LocalHeaderBefore(ArchiveBytes& a, const CentralEntry& entry, std::size_t limit) {
  const std::size_t at = entry.localOffset;
  // Testing at > limit first keeps limit - at from wrapping.
  if (at > limit || limit - at < kLocalSize) return std::nullopt;
  const std::optional<std::span<const uint8_t>> b = a.read(at, kLocalSize);
  if (!b || U32(*b, 0) != kLocalSignature) return std::nullopt;
  LocalHeader local;
  // The local name length lies at 26 and the extra length at 28; the data follows both.
  local.extraOffset = at + kLocalSize + U16(*b, 26);
  local.extraLength = U16(*b, 28);
  local.dataOffset = local.extraOffset + local.extraLength;
  local.flags = U16(*b, 6);
  local.dosTime = U16(*b, 10);
  local.dosDate = U16(*b, 12);
  if (local.dataOffset > limit) return std::nullopt;
  return local;
}

// Whether the local header agrees with the central one. Writers that stream (a data descriptor
// follows the data) leave the local sizes and CRC zero, or some of them: those are not compared.
bool LocalHeaderAgrees(ArchiveBytes& a, const CentralEntry& entry, std::size_t directoryOffset) {
  const std::optional<LocalHeader> local = LocalHeaderBefore(a, entry, directoryOffset);
  // The entry's compressed data must end at or before the central directory, so no entry's data
  // overlaps it.
  if (!local || local->dataOffset + entry.compressedSize > directoryOffset) return false;
  // The 30-byte header plus the name, which ends where the extra field starts.
  const std::optional<std::span<const uint8_t>> b = a.read(entry.localOffset, local->extraOffset - entry.localOffset);
  if (!b) return false;
  // Names are bytes: as chars, any byte past ASCII would differ from its unsigned self.
  const auto name = b->subspan(kLocalSize);
  const std::string_view localName(reinterpret_cast<const char*>(name.data()), name.size());
  if (localName != entry.name || U16(*b, 8) != entry.method) return false;
  // With a data descriptor the CRC and sizes come after the data, so only name and method are
  // compared.
  if ((U16(*b, 6) & kDataDescriptorFlag) != 0) return true;
  return U32(*b, 14) == entry.crc && U32(*b, 18) == entry.compressedSize && U32(*b, 22) == entry.size;
}

}  // namespace

std::optional<std::span<const uint8_t>> MemoryArchive::read(std::size_t at, std::size_t n) {
  if (!Fits(bytes, at, n)) return std::nullopt;
  return bytes.subspan(at, n);
}

std::size_t OutputArchive::size() const { return out.size(); }

// Bounds are against the written size; SaveOutput::read sends pending writes first, so the bytes
// read include every earlier write.
std::optional<std::span<const uint8_t>> OutputArchive::read(std::size_t at, std::size_t n) {
  if (at > size() || n > size() - at) return std::nullopt;
  // The buffer is reused, which invalidates any span an earlier read returned.
  buffer.resize(n);
  if (!out.read(at, buffer)) return std::nullopt;
  return std::span<const uint8_t>(buffer);
}

std::optional<LocalHeader> ReadLocalHeader(ArchiveBytes& a, const CentralEntry& entry) {
  // Any position in the archive is allowed, not just one before the central directory.
  return LocalHeaderBefore(a, entry, a.size());
}

Result<std::vector<CentralEntry>> ReadCentralDirectory(ArchiveBytes& a) {
  const std::optional<std::size_t> end = FindEnd(a);
  if (!end) return Error{"This is not a jar: no zip end record was found.", ""};
  // Checked before the end record's fields are trusted, so a ZIP64 archive is named as such rather
  // than as damaged.
  if (std::optional<Error> zip64 = CheckZip64Locator(a, *end)) return *zip64;
  const std::optional<std::span<const uint8_t>> record = a.read(*end, kEndSize);
  if (!record) return Damaged("its end record cannot be read");
  const std::span<const uint8_t> r = *record;
  const std::size_t disk = U16(r, 4), directoryDisk = U16(r, 6);
  const std::size_t onDisk = U16(r, 8), count = U16(r, 10);
  const uint32_t directorySize = U32(r, 12), directoryOffset = U32(r, 16);
  // A count of 65,535 is a count like any other: an archive that needs more says so in a ZIP64
  // record, refused above.
  if (directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
    return Error{"The jar is a ZIP64 archive, which is not supported.", ""};
  }
  if (disk != 0 || directoryDisk != 0 || onDisk != count) return Error{"The jar spans several disks, which is not supported.", ""};
  // Summed in 64 bits so two 32-bit values cannot wrap; the directory must end by the end record.
  if (uint64_t{directoryOffset} + directorySize > *end) return Damaged("the central directory is truncated");
  const std::optional<std::span<const uint8_t>> directory = a.read(directoryOffset, directorySize);
  if (!directory) return Damaged("the central directory cannot be read");

  std::vector<CentralEntry> entries;
  // At most 65,535, as the count is a 16-bit field.
  entries.reserve(count);
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<CentralEntry> entry = ReadHeader(*directory, at, directoryOffset);
    if (!entry) return Damaged("the central directory is truncated at entry " + std::to_string(i + 1));
    at += HeaderLength(*directory, at);
    entries.push_back(std::move(*entry));
  }
  // Bytes left after the counted headers: either more headers than the count says or a size that
  // disagrees.
  if (at != directory->size()) return ExtraHeaders(*directory, at, count);
  // Local headers are compared only after every central header has parsed, so a structural fault
  // is reported first.
  for (const CentralEntry& entry : entries) {
    if (!LocalHeaderAgrees(a, entry, directoryOffset)) {
      return Damaged("the local header of entry \"" + entry.name + "\" disagrees with the central directory");
    }
  }
  return entries;
}
