/*
 * Writes and reads little-endian fields, computes the zip CRC-32, and lays archives out with
 * 32-bit offsets. StoredEntry and DeflatedEntry fill a RawEntry with a matching CRC and sizes,
 * which tests may then change before BuildZip writes every local header with its data, then the
 * central directory, an optional ZIP64 end record and locator, and the end record. ParseZip finds
 * the end record, walks the central directory and follows each entry to its local header.
 */
#pragma once

// Zip archives at the byte level, for the tests: a builder of crafted (and hostile) archives, and
// a reader that shows every recorded field and the stored bytes of each entry, independent of
// the component under test.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Bitwise CRC-32 with the reflected polynomial 0xedb88320 used by zip; 0 - (crc & 1) is all ones
// when the low bit is set, making the XOR conditional without a branch. Empty input gives 0.
inline uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xffffffff;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// The text's bytes, with no terminator.
inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Low byte first; bits above the low 16 are dropped.
inline void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}
inline void Put64(std::vector<uint8_t>& out, uint64_t value) {
  Put32(out, static_cast<uint32_t>(value));
  Put32(out, static_cast<uint32_t>(value >> 32));
}
inline uint16_t Get16(std::span<const uint8_t> b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
inline uint32_t Get32(std::span<const uint8_t> b, std::size_t at) { return Get16(b, at) | uint32_t{Get16(b, at + 2)} << 16; }

// One entry as it will be written; sizes and CRC are whatever the test declares.
struct RawEntry {
  std::string name;
  std::vector<uint8_t> data;  // as stored: deflate data when method is 8
  uint16_t method = 0;
  uint16_t flags = 0;
  // These three are written as declared, so a test may make them disagree with data.
  uint32_t crc = 0;
  uint32_t compressedSize = 0;
  uint32_t size = 0;
  uint16_t dosTime = 0x6000;
  uint16_t dosDate = 0x5a21;
  // Written into both the local and the central header.
  std::vector<uint8_t> extra;
  std::string localName;  // the local header's name; the central one when empty
};

inline RawEntry StoredEntry(const std::string& name, const std::vector<uint8_t>& content) {
  RawEntry entry;
  entry.name = name;
  entry.data = content;
  entry.crc = Crc32(content);
  entry.compressedSize = entry.size = static_cast<uint32_t>(content.size());
  return entry;
}

// Deflate data made of stored blocks: real deflate that any inflater reads, with no compressor.
inline RawEntry DeflatedEntry(const std::string& name, const std::vector<uint8_t>& content) {
  RawEntry entry;
  entry.name = name;
  entry.method = 8;
  std::size_t at = 0;
  // A do-while, so empty content still gets one final empty block of five bytes.
  do {
    // A stored block holds at most 65535 bytes: 200000 bytes become blocks of 65535, 65535, 65535
    // and 3395, for a compressed size of 200000 + 4 × 5 = 200020.
    const std::size_t length = std::min<std::size_t>(content.size() - at, 0xffff);
    // Header byte 1 sets BFINAL with block type 00 (stored) on the last block; 0 marks a stored
    // block with more to follow.
    entry.data.push_back(at + length == content.size() ? 1 : 0);
    Put16(entry.data, static_cast<uint32_t>(length));
    // NLEN, the one's complement of the length, which an inflater checks against LEN.
    Put16(entry.data, static_cast<uint32_t>(~length & 0xffff));
    entry.data.insert(entry.data.end(), content.begin() + static_cast<std::ptrdiff_t>(at),
                      content.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < content.size());
  entry.crc = Crc32(content);
  entry.compressedSize = static_cast<uint32_t>(entry.data.size());
  entry.size = static_cast<uint32_t>(content.size());
  return entry;
}

struct ZipLayout {
  uint32_t recordedCount = 0xffffffff;  // the end record's count when set (it may wrap)
  bool zip64End = false;                // adds a ZIP64 end record and locator
};

inline std::vector<uint8_t> BuildZip(const std::vector<RawEntry>& entries, ZipLayout layout = {}) {
  std::vector<uint8_t> out;
  std::vector<uint32_t> offsets;
  for (const RawEntry& e : entries) {
    const std::string& localName = e.localName.empty() ? e.name : e.localName;
    // Each local header's offset is kept for its central header.
    offsets.push_back(static_cast<uint32_t>(out.size()));
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, e.flags);
    Put16(out, e.method);
    Put16(out, e.dosTime);
    Put16(out, e.dosDate);
    Put32(out, e.crc);
    Put32(out, e.compressedSize);
    Put32(out, e.size);
    Put16(out, static_cast<uint32_t>(localName.size()));
    Put16(out, static_cast<uint32_t>(e.extra.size()));
    out.insert(out.end(), localName.begin(), localName.end());
    out.insert(out.end(), e.extra.begin(), e.extra.end());
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RawEntry& e = entries[i];
    Put32(out, 0x02014b50);
    Put16(out, 20);
    Put16(out, 20);
    Put16(out, e.flags);
    Put16(out, e.method);
    Put16(out, e.dosTime);
    Put16(out, e.dosDate);
    Put32(out, e.crc);
    Put32(out, e.compressedSize);
    Put32(out, e.size);
    Put16(out, static_cast<uint32_t>(e.name.size()));
    Put16(out, static_cast<uint32_t>(e.extra.size()));
    // Comment length, disk number and internal attributes are zero, as are the external attributes
    // below, so ParseZip reads empty comments and zero attributes.
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 0);
    Put32(out, offsets[i]);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.extra.begin(), e.extra.end());
  }
  const uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
  // 0xffffffff means no count was set, so the real number of entries is recorded.
  const uint32_t count = layout.recordedCount != 0xffffffff ? layout.recordedCount : static_cast<uint32_t>(entries.size());
  if (layout.zip64End) {
    const uint64_t record = out.size();
    Put32(out, 0x06064b50);
    // Size of the rest of the ZIP64 record: 2 + 2 + 4 + 4 + 4 × 8 = 44 bytes.
    Put64(out, 44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    // The ZIP64 record holds the true count even when the end record's count is set otherwise.
    Put64(out, entries.size());
    Put64(out, entries.size());
    Put64(out, directorySize);
    Put64(out, directoryOffset);
    Put32(out, 0x07064b50);
    Put32(out, 0);
    // The locator points back at the ZIP64 record and gives one disk in total.
    Put64(out, record);
    Put32(out, 1);
  }
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // Only the low 16 bits fit: a recorded 100000 is written as 34464.
  Put16(out, count & 0xffff);
  Put16(out, count & 0xffff);
  Put32(out, directorySize);
  Put32(out, directoryOffset);
  // No archive comment.
  Put16(out, 0);
  return out;
}

// Every recorded field of an entry, and its stored bytes, as read from a well-formed archive.
struct ParsedEntry {
  std::string name;
  std::vector<uint8_t> centralExtra;
  std::string comment;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t dosTime = 0;
  uint16_t dosDate = 0;
  uint32_t crc = 0;
  uint32_t externalAttributes = 0;
  std::vector<uint8_t> localExtra;
  std::vector<uint8_t> stored;  // the compressed bytes
  std::vector<uint8_t> centralHeader;  // the whole record: fixed fields, name, extra, comment
  std::vector<uint8_t> localHeader;    // fixed fields, name and extra
};

struct ParsedZip {
  std::vector<ParsedEntry> entries;
  std::string comment;
};

inline ParsedZip ParseZip(std::span<const uint8_t> b) {
  // An end record without comment is 22 bytes, so the search starts there and walks back over any
  // comment.
  std::size_t end = b.size() - 22;
  while (Get32(b, end) != 0x06054b50) --end;
  ParsedZip zip;
  zip.comment.assign(b.begin() + static_cast<std::ptrdiff_t>(end + 22), b.end());
  // Offset 10 of the end record holds the total entry count and offset 16 the directory's start.
  const std::size_t count = Get16(b, end + 10);
  std::size_t at = Get32(b, end + 16);
  for (std::size_t i = 0; i < count; ++i) {
    ParsedEntry e;
    // A central header has 46 fixed bytes, with the name, extra and comment lengths at 28, 30 and
    // 32.
    const std::size_t nameLength = Get16(b, at + 28), extraLength = Get16(b, at + 30), commentLength = Get16(b, at + 32);
    e.flags = Get16(b, at + 8);
    e.method = Get16(b, at + 10);
    e.dosTime = Get16(b, at + 12);
    e.dosDate = Get16(b, at + 14);
    e.crc = Get32(b, at + 16);
    e.externalAttributes = Get32(b, at + 38);
    const auto* p = b.data() + at + 46;
    e.name.assign(p, p + nameLength);
    e.centralExtra.assign(p + nameLength, p + nameLength + extraLength);
    e.comment.assign(p + nameLength + extraLength, p + nameLength + extraLength + commentLength);
    // Offset 42 gives the local header, whose name and extra lengths sit at 26 and 28 before its
    // 30 fixed bytes end.
    const std::size_t local = Get32(b, at + 42);
    const std::size_t localExtraLength = Get16(b, local + 28);
    const auto* localExtra = b.data() + local + 30 + Get16(b, local + 26);
    e.localExtra.assign(localExtra, localExtra + localExtraLength);
    // The stored length comes from the central compressed size at offset 20, since an entry with a
    // data descriptor may record zero in its local header.
    e.stored.assign(localExtra + localExtraLength, localExtra + localExtraLength + Get32(b, at + 20));
    e.centralHeader.assign(b.data() + at, p + nameLength + extraLength + commentLength);
    e.localHeader.assign(b.data() + local, localExtra + localExtraLength);
    zip.entries.push_back(std::move(e));
    // The next central header follows right after this one's comment.
    at += 46 + nameLength + extraLength + commentLength;
  }
  return zip;
}
