#include "jar/jar_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "jar/central_directory.h"
#include "jar/signature.h"
#include "jar/zip_handles.h"

namespace {

// What the written jar changes against its source.
struct Changes {
  std::vector<std::pair<std::size_t, std::span<const uint8_t>>> replace;  // entry index, new bytes
  std::vector<std::size_t> remove;
  std::vector<uint8_t> manifest;  // the manifest cut to its main section, which `replace` points to
  std::vector<std::string> notices;
};

Error WriteFailure(const std::string& why) { return Error{"Cannot build the translated jar.", why}; }

Result<Changes> ReplacementsOf(const Jar& source, const ReplacedEntries& replaced) {
  Changes changes;
  for (const auto& [name, bytes] : replaced) {
    const std::optional<std::size_t> index = source.find(name);
    if (!index || name.ends_with('/')) return WriteFailure("the jar has no file named \"" + name + "\"");
    Result<std::vector<uint8_t>> original = source.read(*index);
    if (original && *original == bytes) continue;
    changes.replace.emplace_back(*index, bytes);
  }
  return changes;
}

// A signature no longer matches changed entries: the JVM would refuse the whole jar.
void DropSignature(const Jar& source, const ReplacedEntries& replaced, Changes& changes) {
  const std::vector<JarEntry>& entries = source.entries();
  std::string removed;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!IsSignatureFile(entries[i].name)) continue;
    changes.remove.push_back(i);
    removed += (removed.empty() ? "" : ", ") + entries[i].name;
  }
  if (removed.empty()) return;
  changes.notices.push_back("The jar was signed; its signature no longer matches the translated entries, so " +
                            removed + " were removed.");

  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!IsManifest(entries[i].name) || replaced.contains(entries[i].name)) continue;
    Result<std::vector<uint8_t>> manifest = source.read(i);
    if (!manifest) continue;
    const std::span<const uint8_t> main = ManifestMainSection(*manifest);
    if (main.size() == manifest->size()) continue;
    changes.manifest.assign(main.begin(), main.end());
    changes.replace.emplace_back(i, changes.manifest);
    changes.notices.push_back("The per-entry sections of " + entries[i].name + " (the signed digests) were removed.");
    return;  // one manifest: `changes.manifest` holds the bytes the replacement points to
  }
}

Status ApplyChanges(zip_t* zip, const Changes& changes) {
  for (const auto& [index, bytes] : changes.replace) {
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (data == nullptr) return WriteFailure(zip_strerror(zip));
    if (zip_file_replace(zip, index, data, 0) < 0) {
      zip_source_free(data);
      return WriteFailure(zip_strerror(zip));
    }
    if (zip_set_file_compression(zip, index, ZIP_CM_DEFLATE, 0) < 0) return WriteFailure(zip_strerror(zip));
  }
  for (const std::size_t index : changes.remove) {
    if (zip_delete(zip, index) < 0) return WriteFailure(zip_strerror(zip));
  }
  return {};
}

Result<std::vector<uint8_t>> ReadWhole(zip_source_t* source) {
  if (zip_source_open(source) < 0) return WriteFailure(zip_error_strerror(zip_source_error(source)));
  std::vector<uint8_t> out;
  zip_int64_t size = -1;
  if (zip_source_seek(source, 0, SEEK_END) == 0) size = zip_source_tell(source);
  if (size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
    out.resize(static_cast<std::size_t>(size));
    if (zip_source_read(source, out.data(), out.size()) != size) size = -1;
  }
  std::string why = size < 0 ? zip_error_strerror(zip_source_error(source)) : "";
  zip_source_close(source);
  if (size < 0) return WriteFailure(why);
  return out;
}

// The written archive, built by libzip over a buffer source that keeps the result.
Result<std::vector<uint8_t>> Rewrite(std::span<const uint8_t> bytes, const Changes& changes) {
  // libzip writes by cloning the buffer it read and frees the pieces it dropped with free(): it
  // must own that buffer, so it gets a malloc'd copy rather than the jar's own bytes.
  std::unique_ptr<void, decltype(&std::free)> copy(std::malloc(std::max<std::size_t>(bytes.size(), 1)), &std::free);
  if (!copy) return WriteFailure("out of memory");
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  ZipError error;
  ZipSource source(zip_source_buffer_create(copy.get(), bytes.size(), 1, error.get()));
  if (!source) return WriteFailure(error.text());
  copy.release();  // the source frees it
  ZipArchive zip(zip_open_from_source(source.get(), 0, error.get()));
  if (!zip) return WriteFailure(error.text());
  zip_source_keep(source.get());  // the written bytes outlive the archive

  if (Status applied = ApplyChanges(zip.get(), changes); !applied) return applied.error();
  if (zip_close(zip.get()) < 0) return WriteFailure(zip_strerror(zip.get()));
  zip.release();  // closed and freed
  return ReadWhole(source.get());
}

void PutU16(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The source's bytes over the written ones, when libzip kept their length.
void CopyIfSameLength(std::span<const uint8_t> from, std::size_t fromOffset, std::size_t fromLength,
                      std::vector<uint8_t>& to, std::size_t toOffset, std::size_t toLength) {
  if (fromLength != toLength) return;
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(fromOffset), fromLength,
              to.begin() + static_cast<std::ptrdiff_t>(toOffset));
}

// libzip rewrites every header from what it parsed. It keeps times as calendar time, so a DOS time
// can come back different (a date of zero, an hour that daylight saving skips), and it regroups
// the extra fields. The source's own fields go back in.
Status RestoreRecordedFields(std::span<const uint8_t> source, std::vector<uint8_t>& written) {
  Result<std::vector<CentralEntry>> before = ReadCentralDirectory(source);
  Result<std::vector<CentralEntry>> after = ReadCentralDirectory(written);
  if (!before || !after) return WriteFailure((before ? after : before).error().describe());
  std::unordered_map<std::string_view, const CentralEntry*> byName;
  for (const CentralEntry& entry : *before) byName.emplace(entry.name, &entry);

  for (const CentralEntry& entry : *after) {
    const auto found = byName.find(entry.name);
    const std::optional<LocalHeader> local = ReadLocalHeader(written, entry);
    if (found == byName.end() || !local) {
      return WriteFailure("the written jar lists an unexpected entry \"" + entry.name + "\"");
    }
    const CentralEntry& original = *found->second;
    for (const std::size_t at : {entry.headerOffset + kCentralTimeOffset, entry.localOffset + kLocalTimeOffset}) {
      PutU16(written, at, original.dosTime);
      PutU16(written, at + 2, original.dosDate);
    }
    CopyIfSameLength(source, original.extraOffset, original.extraLength, written, entry.extraOffset, entry.extraLength);
    const std::optional<LocalHeader> originalLocal = ReadLocalHeader(source, original);
    if (originalLocal) {
      CopyIfSameLength(source, originalLocal->extraOffset, originalLocal->extraLength, written, local->extraOffset,
                       local->extraLength);
    }
  }
  return {};
}

}  // namespace

Result<WrittenJar> WriteJar(const Jar& source, const ReplacedEntries& replaced) {
  Result<Changes> changes = ReplacementsOf(source, replaced);
  if (!changes) return changes.error();
  if (changes->replace.empty()) return WrittenJar{{source.bytes().begin(), source.bytes().end()}, {}};
  DropSignature(source, replaced, *changes);

  Result<std::vector<uint8_t>> written = Rewrite(source.bytes(), *changes);
  if (!written) return written.error();
  if (Status restored = RestoreRecordedFields(source.bytes(), *written); !restored) return restored.error();
  // What is handed back must open as a jar again.
  if (Result<Jar> check = Jar::Open(*written); !check) return WriteFailure(check.error().describe());
  return WrittenJar{std::move(*written), std::move(changes->notices)};
}
