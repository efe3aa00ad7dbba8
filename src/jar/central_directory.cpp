#include "jar/central_directory.h"

#include <algorithm>
#include <optional>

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

bool Fits(std::span<const uint8_t> b, std::size_t at, std::size_t n) { return at <= b.size() && n <= b.size() - at; }

Error Damaged(const std::string& why) { return Error{"The jar is damaged: " + why + ".", ""}; }

// The end record nearest the end whose comment fits in the bytes that follow it.
std::optional<std::size_t> FindEnd(std::span<const uint8_t> b) {
  if (b.size() < kEndSize) return std::nullopt;
  const std::size_t lowest = b.size() - kEndSize > kMaxComment ? b.size() - kEndSize - kMaxComment : 0;
  for (std::size_t at = b.size() - kEndSize + 1; at-- > lowest;) {
    if (U32(b, at) == kEndSignature && U16(b, at + 20) <= b.size() - at - kEndSize) return at;
  }
  return std::nullopt;
}

Error TooManyEntries(uint64_t count) {
  return Error{"The jar has " + std::to_string(count) + " entries; at most 65,535 are supported.", ""};
}

// A ZIP64 end record is refused; it names its entry count when that is what made it necessary.
std::optional<Error> CheckZip64Locator(std::span<const uint8_t> b, std::size_t end) {
  if (end < kZip64LocatorSize || U32(b, end - kZip64LocatorSize) != kZip64LocatorSignature) return std::nullopt;
  const uint64_t record = U64(b, end - kZip64LocatorSize + 8);
  if (record < end && Fits(b, record, 56) && U32(b, record) == kZip64EndSignature &&
      U64(b, record + 32) > kMaxEntries) {
    return TooManyEntries(U64(b, record + 32));
  }
  return Error{"The jar is a ZIP64 archive, which is not supported.", ""};
}

bool HasZip64Extra(std::span<const uint8_t> extra) {
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    if (U16(extra, at) == kZip64ExtraId) return true;
    at += 4 + std::size_t{U16(extra, at + 2)};
  }
  return false;
}

// The central header at `at`, which must lie whole before `limit`.
std::optional<CentralEntry> ReadHeader(std::span<const uint8_t> b, std::size_t at, std::size_t limit) {
  if (!Fits(b, at, kCentralSize) || at + kCentralSize > limit || U32(b, at) != kCentralSignature) return std::nullopt;
  const std::size_t nameLength = U16(b, at + 28);
  const std::size_t extraLength = U16(b, at + 30);
  const std::size_t commentLength = U16(b, at + 32);
  if (at + kCentralSize + nameLength + extraLength + commentLength > limit) return std::nullopt;
  CentralEntry entry;
  entry.headerOffset = at;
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
  entry.extraOffset = at + kCentralSize + nameLength;
  entry.extraLength = extraLength;
  entry.zip64 = entry.compressedSize == 0xffffffff || entry.size == 0xffffffff || entry.localOffset == 0xffffffff ||
                HasZip64Extra(b.subspan(entry.extraOffset, extraLength));
  return entry;
}

std::size_t HeaderLength(std::span<const uint8_t> b, std::size_t at) {
  return kCentralSize + std::size_t{U16(b, at + 28)} + U16(b, at + 30) + U16(b, at + 32);
}

// Headers past the recorded count: an archive whose count wrapped past 65,535 still lists them all.
Error ExtraHeaders(std::span<const uint8_t> b, std::size_t at, std::size_t limit, std::size_t counted) {
  while (ReadHeader(b, at, limit)) {
    at += HeaderLength(b, at);
    ++counted;
  }
  if (counted > kMaxEntries) return TooManyEntries(counted);
  return Damaged("the size of the central directory disagrees with its entry count");
}

// Whether the local header agrees with the central one. Writers that stream (a data descriptor
// follows the data) leave the local sizes and CRC zero, or some of them: those are not compared.
bool LocalHeaderAgrees(std::span<const uint8_t> b, const CentralEntry& entry, std::size_t directoryOffset) {
  const std::optional<LocalHeader> local = ReadLocalHeader(b.first(directoryOffset), entry);
  if (!local || local->dataOffset + entry.compressedSize > directoryOffset) return false;
  const std::size_t at = entry.localOffset;
  const auto name = b.subspan(at + kLocalSize, U16(b, at + 26));
  if (!std::equal(name.begin(), name.end(), entry.name.begin(), entry.name.end()) || U16(b, at + 8) != entry.method) {
    return false;
  }
  if ((U16(b, at + 6) & kDataDescriptorFlag) != 0) return true;
  return U32(b, at + 14) == entry.crc && U32(b, at + 18) == entry.compressedSize && U32(b, at + 22) == entry.size;
}

}  // namespace

std::optional<LocalHeader> ReadLocalHeader(std::span<const uint8_t> b, const CentralEntry& entry) {
  const std::size_t at = entry.localOffset;
  if (!Fits(b, at, kLocalSize) || U32(b, at) != kLocalSignature) return std::nullopt;
  LocalHeader local;
  local.extraOffset = at + kLocalSize + U16(b, at + 26);
  local.extraLength = U16(b, at + 28);
  local.dataOffset = local.extraOffset + local.extraLength;
  if (local.dataOffset > b.size()) return std::nullopt;
  return local;
}

Result<std::vector<CentralEntry>> ReadCentralDirectory(std::span<const uint8_t> b) {
  const std::optional<std::size_t> end = FindEnd(b);
  if (!end) return Error{"This is not a jar: no zip end record was found.", ""};
  if (std::optional<Error> zip64 = CheckZip64Locator(b, *end)) return *zip64;
  const std::size_t disk = U16(b, *end + 4), directoryDisk = U16(b, *end + 6);
  const std::size_t onDisk = U16(b, *end + 8), count = U16(b, *end + 10);
  const uint32_t directorySize = U32(b, *end + 12), directoryOffset = U32(b, *end + 16);
  if (count == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
    return Error{"The jar is a ZIP64 archive, which is not supported.", ""};
  }
  if (disk != 0 || directoryDisk != 0 || onDisk != count) return Error{"The jar spans several disks, which is not supported.", ""};
  if (uint64_t{directoryOffset} + directorySize > *end) return Damaged("the central directory is truncated");

  std::vector<CentralEntry> entries;
  entries.reserve(count);
  const std::size_t limit = std::size_t{directoryOffset} + directorySize;
  std::size_t at = directoryOffset;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<CentralEntry> entry = ReadHeader(b, at, limit);
    if (!entry) return Damaged("the central directory is truncated at entry " + std::to_string(i + 1));
    at += HeaderLength(b, at);
    entries.push_back(std::move(*entry));
  }
  if (at != limit) return ExtraHeaders(b, at, limit, count);
  for (const CentralEntry& entry : entries) {
    if (!LocalHeaderAgrees(b, entry, directoryOffset)) {
      return Damaged("the local header of entry \"" + entry.name + "\" disagrees with the central directory");
    }
  }
  return entries;
}
