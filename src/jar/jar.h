#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

class SaveOutput;

// What a jar may hold before it is refused as a zip bomb.
inline constexpr uint64_t kMaxEntrySize = uint64_t{64} << 20;      // one entry, uncompressed
inline constexpr uint64_t kMaxEntryRatio = 1000;                   // uncompressed : compressed
inline constexpr uint64_t kMaxJarSize = uint64_t{2} << 30;         // all entries, uncompressed
// The jar file itself: its entries inflate to 2 GiB at most, and stored or deflated they take
// about as much; the rest leaves room for headers and for data that deflate could not shrink.
inline constexpr uint64_t kMaxJarFileSize = kMaxJarSize + (uint64_t{64} << 20);

// One entry of a jar, as its central directory records it.
struct JarEntry {
  std::string name;  // the stored bytes, never decoded or normalised
  bool isClass = false;
  bool stored = false;  // kept uncompressed (otherwise deflated)
  uint64_t size = 0;    // uncompressed
  uint64_t compressedSize = 0;
  uint32_t crc = 0;
  uint16_t dosTime = 0;
  uint16_t dosDate = 0;
};

// A zip archive of classes and resources held in memory, checked whole when opened: a jar that
// opens has no encrypted, duplicate, oversized or inconsistent entry. Several threads may read
// entries at once.
class Jar {
public:
  // Takes the archive's bytes; they live as long as the jar. Fails with a message that names the
  // offending entry where there is one.
  static Result<Jar> Open(std::vector<uint8_t> bytes);

  Jar(Jar&&) noexcept;
  Jar& operator=(Jar&&) noexcept;
  ~Jar();

  // In the order of the central directory.
  const std::vector<JarEntry>& entries() const;
  std::optional<std::size_t> find(std::string_view name) const;
  // The archive as it was given.
  std::span<const uint8_t> bytes() const;

  // The uncompressed bytes of entry `index`, inflated no further than its recorded size, which
  // they must match together with the recorded CRC.
  Result<std::vector<uint8_t>> read(std::size_t index) const;

private:
  struct Archive;
  explicit Jar(std::unique_ptr<Archive> archive);
  std::unique_ptr<Archive> archive;
};

// Whether the archive written to `out` opens as a jar, read back a part at a time rather than whole.
Status CheckWrittenJar(SaveOutput& out);
