#include "jar/jar_writer.h"

#include <algorithm>
#include <array>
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
  std::vector<std::pair<std::string, std::span<const uint8_t>>> add;      // after the source's entries
  std::vector<std::size_t> remove;
  std::vector<uint8_t> manifest;  // the manifest cut to its main section, which `replace` points to
  std::vector<std::string> notices;
};

Error WriteFailure(const std::string& why) { return Error{"Cannot build the translated jar.", why}; }
Error OutputFailure(const SaveOutput& out) {
  return Error{"Cannot build the translated jar.", std::strerror(out.error()), out.error()};
}

bool IsNewEntryName(const std::string& name) {
  return !name.empty() && !name.starts_with('/') && !name.ends_with('/') && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos;
}

Result<Changes> ReplacementsOf(const Jar& source, const ReplacedEntries& replaced, const ReplacedEntries& added) {
  Changes changes;
  for (const auto& [name, bytes] : added) {
    if (!IsNewEntryName(name) || source.find(name)) return WriteFailure("the jar cannot take a new file \"" + name + "\"");
    changes.add.emplace_back(name, bytes);
  }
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
    if (!IsManifest(entries[i].name)) continue;
    // A manifest given new texts loses its digests all the same.
    const auto given = replaced.find(entries[i].name);
    Result<std::vector<uint8_t>> manifest = given != replaced.end() ? given->second : source.read(i);
    if (!manifest) continue;
    const std::span<const uint8_t> main = ManifestMainSection(*manifest);
    if (main.size() == manifest->size()) continue;
    changes.manifest.assign(main.begin(), main.end());
    std::erase_if(changes.replace, [i](const auto& replacement) { return replacement.first == i; });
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
  for (const auto& [name, bytes] : changes.add) {
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (data == nullptr) return WriteFailure(zip_strerror(zip));
    const zip_int64_t index = zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      return WriteFailure(zip_strerror(zip));
    }
    if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) < 0) {
      return WriteFailure(zip_strerror(zip));
    }
  }
  return {};
}

// A zip source that libzip reads from the source jar's bytes in place and that writes the new
// archive straight to the save's file: neither jar is copied in memory.
class StreamingSource {
public:
  StreamingSource(std::span<const uint8_t> bytes, SaveOutput& out) : in(bytes), out(out) { zip_error_init(&error); }
  ~StreamingSource() { zip_error_fini(&error); }
  StreamingSource(const StreamingSource&) = delete;
  StreamingSource& operator=(const StreamingSource&) = delete;

  zip_source_t* create(zip_error_t* failure) {
    return zip_source_function_create(&StreamingSource::Call, this, failure);
  }

private:
  static zip_int64_t Call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<StreamingSource*>(self)->call(data, length, command);
  }

  zip_int64_t call(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN: readAt = 0; return 0;
      case ZIP_SOURCE_READ: {
        const std::size_t n = std::min<std::size_t>(length, in.size() - readAt);
        std::memcpy(data, in.data() + readAt, n);
        readAt += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_SEEK: return seek(readAt, in.size(), data, length);
      case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(readAt);
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = in.size();
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(*stat);
      }
      case ZIP_SOURCE_BEGIN_WRITE: writeAt = 0; return 0;
      // libzip goes back to fill in a header it wrote before the data: a write may land inside.
      case ZIP_SOURCE_WRITE:
        if (!out.write(writeAt, {static_cast<const uint8_t*>(data), length})) return failed();
        writeAt += length;
        return static_cast<zip_int64_t>(length);
      case ZIP_SOURCE_SEEK_WRITE: return seek(writeAt, out.size(), data, length);
      case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(writeAt);
      case ZIP_SOURCE_COMMIT_WRITE: return out.flush() ? 0 : failed();
      // The save removes its file when the jar cannot be written.
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE: return 0;
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error, data, length);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
            ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
            ZIP_SOURCE_REMOVE, -1);
      default: zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  zip_int64_t seek(std::size_t& at, std::size_t size, void* data, zip_uint64_t length) {
    const zip_int64_t to = zip_source_seek_compute_offset(at, size, data, length, &error);
    if (to < 0) return -1;
    at = static_cast<std::size_t>(to);
    return 0;
  }

  zip_int64_t failed() {
    zip_error_set(&error, ZIP_ER_WRITE, out.error());
    return -1;
  }

  std::span<const uint8_t> in;
  std::size_t readAt = 0;
  SaveOutput& out;
  std::size_t writeAt = 0;
  zip_error_t error;
};

// The written archive, built by libzip over a source that reads the jar in place.
Status Rewrite(std::span<const uint8_t> bytes, const Changes& changes, SaveOutput& out) {
  StreamingSource place(bytes, out);
  ZipError error;
  ZipSource source(place.create(error.get()));
  if (!source) return WriteFailure(error.text());
  ZipArchive zip(zip_open_from_source(source.get(), 0, error.get()));
  if (!zip) return WriteFailure(error.text());
  source.release();  // the archive owns it now

  if (Status applied = ApplyChanges(zip.get(), changes); !applied) return applied;
  if (zip_close(zip.get()) < 0) return WriteFailure(zip_strerror(zip.get()));
  zip.release();  // closed and freed
  return {};
}

// Puts `original` at `at` in the written jar unless it is there already: most fields come back
// as they were, and a write for each would cost a system call.
void Restore(OutputArchive& written, SaveOutput& out, std::size_t at, std::span<const uint8_t> original) {
  const std::optional<std::span<const uint8_t>> now = written.read(at, original.size());
  if (!now || !std::equal(now->begin(), now->end(), original.begin(), original.end())) out.write(at, original);
}

// Sets the UTF-8 name flag in the flags at `at` to what the source had.
void RestoreUtf8Flag(SaveOutput& out, std::size_t at, uint16_t written, uint16_t original) {
  const uint16_t flags = static_cast<uint16_t>((written & ~kUtf8NameFlag) | (original & kUtf8NameFlag));
  if (flags == written) return;
  const std::array<uint8_t, 2> bytes = {static_cast<uint8_t>(flags), static_cast<uint8_t>(flags >> 8)};
  out.write(at, bytes);
}

// libzip rewrites every header from what it parsed. It keeps times as calendar time, so a DOS time
// can come back different (a date of zero, an hour that daylight saving skips), regroups the
// extra fields, and sets the UTF-8 name flag only on names it finds non-ASCII. The source's own
// fields go back in. A new entry takes the time of the jar's first, so that the same translation
// makes the same jar.
Status RestoreRecordedFields(std::span<const uint8_t> source, const Changes& changes, SaveOutput& out) {
  OutputArchive written(out);
  Result<std::vector<CentralEntry>> before = ReadCentralDirectory(source);
  Result<std::vector<CentralEntry>> after = ReadCentralDirectory(written);
  if (!before || !after) return WriteFailure((before ? after : before).error().describe());
  std::unordered_map<std::string_view, const CentralEntry*> byName;
  for (const CentralEntry& entry : *before) byName.emplace(entry.name, &entry);

  const auto isAdded = [&](const std::string& name) {
    return std::any_of(changes.add.begin(), changes.add.end(), [&](const auto& each) { return each.first == name; });
  };
  for (const CentralEntry& entry : *after) {
    const bool added = isAdded(entry.name);
    auto found = byName.find(added && !before->empty() ? before->front().name : entry.name);
    const std::optional<LocalHeader> local = ReadLocalHeader(written, entry);
    if (found == byName.end() || !local) {
      return WriteFailure("the written jar lists an unexpected entry \"" + entry.name + "\"");
    }
    const CentralEntry& original = *found->second;
    const std::span<const uint8_t> time = source.subspan(original.headerOffset + kCentralTimeOffset, 4);
    if (entry.dosTime != original.dosTime || entry.dosDate != original.dosDate) {
      out.write(entry.headerOffset + kCentralTimeOffset, time);
    }
    if (local->dosTime != original.dosTime || local->dosDate != original.dosDate) {
      out.write(entry.localOffset + kLocalTimeOffset, time);
    }
    if (added) continue;
    RestoreUtf8Flag(out, entry.headerOffset + kCentralFlagsOffset, entry.flags, original.flags);
    RestoreUtf8Flag(out, entry.localOffset + kLocalFlagsOffset, local->flags, original.flags);
    if (original.extraLength == entry.extraLength && entry.extraLength > 0) {
      Restore(written, out, entry.extraOffset, source.subspan(original.extraOffset, original.extraLength));
    }
    const std::optional<LocalHeader> originalLocal = ReadLocalHeader(source, original);
    if (originalLocal && originalLocal->extraLength == local->extraLength && local->extraLength > 0) {
      Restore(written, out, local->extraOffset, source.subspan(originalLocal->extraOffset, originalLocal->extraLength));
    }
  }
  return out.flush() ? Status{} : OutputFailure(out);
}

}  // namespace

Result<WrittenJar> WriteJar(const Jar& source, const ReplacedEntries& replaced, SaveOutput& out,
                            const ReplacedEntries& added) {
  Result<Changes> changes = ReplacementsOf(source, replaced, added);
  if (!changes) return changes.error();
  if (changes->replace.empty() && changes->add.empty()) {
    if (!out.append(source.bytes()) || !out.flush()) return OutputFailure(out);
    return WrittenJar{out.size(), {}};
  }
  DropSignature(source, replaced, *changes);

  if (Status rewritten = Rewrite(source.bytes(), *changes, out); !rewritten) return rewritten.error();
  if (Status restored = RestoreRecordedFields(source.bytes(), *changes, out); !restored) return restored.error();
  // What is handed back must open as a jar again.
  if (Status check = CheckWrittenJar(out); !check) return WriteFailure(check.error().describe());
  return WrittenJar{out.size(), std::move(changes->notices)};
}
