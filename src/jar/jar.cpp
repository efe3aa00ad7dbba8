/*
 * Opens a jar held in memory only after every entry passes the zip-bomb limits. libzip must then
 * open the same bytes and list the same names in the same order. Each entry's data offset is taken
 * from its local header. Later reads go straight from those bytes and offsets with zlib and a CRC
 * check, not through libzip, so concurrent reads only read shared state. CheckWrittenJar applies
 * the same checks to a jar already written to a SaveOutput.
 */
#include "jar/jar.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <unordered_map>

#include "jar/central_directory.h"
#include "io/save_output.h"
#include "jar/zip_handles.h"

namespace {

constexpr uint16_t kEncryptedFlag = 0x0001;
constexpr uint16_t kStrongEncryptionFlag = 0x0040;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kAesMethod = 99;

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

Error Refused(const std::string& why) { return Error{"The jar cannot be opened: " + why + ".", ""}; }

// The reason one entry makes the jar unsafe or unreadable, if it does.
std::optional<Error> CheckEntry(const CentralEntry& entry) {
  const std::string name = Quoted(entry.name);
  if (entry.zip64) return Refused("entry " + name + " uses ZIP64 records, which are not supported");
  if ((entry.flags & (kEncryptedFlag | kStrongEncryptionFlag)) != 0 || entry.method == kAesMethod) {
    return Refused("entry " + name + " is encrypted");
  }
  if (entry.method != kStored && entry.method != kDeflated) {
    return Refused("entry " + name + " uses compression method " + std::to_string(entry.method) +
                   ", which is not supported");
  }
  // read() hands back a stored entry's compressedSize bytes as its content, so the two sizes must
  // agree for size to describe it.
  if (entry.method == kStored && entry.size != entry.compressedSize) {
    return Refused("entry " + name + " is stored but records two different sizes");
  }
  if (entry.size > kMaxEntrySize) {
    return Refused("entry " + name + " inflates to " + std::to_string(entry.size) +
                   " bytes, more than the 64 MiB allowed for one entry");
  }
  if (entry.size > entry.compressedSize * kMaxEntryRatio) {
    return Refused("entry " + name + " inflates " + std::to_string(entry.compressedSize) + " bytes to " +
                   std::to_string(entry.size) + ", more than 1,000 times its compressed size");
  }
  return std::nullopt;
}

// Stops at the first entry that is refused, is named twice, or carries the running total of
// uncompressed sizes past kMaxJarSize. The map's views point into `entries`, which outlives it.
std::optional<Error> CheckEntries(const std::vector<CentralEntry>& entries) {
  std::unordered_map<std::string_view, std::size_t> seen;
  uint64_t total = 0;
  for (const CentralEntry& entry : entries) {
    if (std::optional<Error> refusal = CheckEntry(entry)) return refusal;
    // Names are compared byte for byte, so two names that differ only in case both pass.
    if (!seen.emplace(entry.name, 0).second) return Refused("entry " + Quoted(entry.name) + " appears twice");
    total += entry.size;
    if (total > kMaxJarSize) {
      return Refused("its entries inflate to more than 2 GiB in all (reached at entry " + Quoted(entry.name) + ")");
    }
  }
  return std::nullopt;
}

Error OpenFailure(ZipError& error) {
  switch (zip_error_code_zip(error.get())) {
    case ZIP_ER_NOZIP:
      return Error{"This is not a jar: it is not a zip archive.", error.text()};
    case ZIP_ER_INCONS:
      return Error{"The jar is damaged.", error.text()};
    default:
      return Error{"The jar cannot be opened.", error.text()};
  }
}

Error NotWhereListed(const CentralEntry& entry) {
  return Error{"The jar is damaged: entry " + Quoted(entry.name) + " is not where it is listed.", ""};
}

// libzip, which writes the translated jar, must see the same entries as the checks of our own did.
Status LibzipAgrees(ZipSource source, const std::vector<CentralEntry>& central) {
  ZipError error;
  // Opened without ZIP_CHECKCONS (see Open); when opening fails, `source` still owns the source
  // and frees it.
  ZipArchive zip(zip_open_from_source(source.get(), ZIP_RDONLY, error.get()));
  if (!zip) return OpenFailure(error);
  source.release();  // the archive owns it now
  // First the counts, then the names index by index must agree, which also checks their order.
  if (zip_get_num_entries(zip.get(), 0) != static_cast<zip_int64_t>(central.size())) {
    return Error{"The jar is damaged: its entries cannot be counted consistently.", ""};
  }
  for (std::size_t i = 0; i < central.size(); ++i) {
    // ZIP_FL_ENC_RAW gives the name's stored bytes, the undecoded form that the entry names keep.
    const char* name = zip_get_name(zip.get(), i, ZIP_FL_ENC_RAW);
    if (name == nullptr || central[i].name != name) return NotWhereListed(central[i]);
  }
  return {};
}

JarEntry ToJarEntry(const CentralEntry& central) {
  JarEntry entry;
  entry.name = central.name;
  entry.isClass = entry.name.ends_with(".class");
  entry.stored = central.method == kStored;
  entry.size = central.size;
  entry.compressedSize = central.compressedSize;
  entry.crc = central.crc;
  entry.dosTime = central.dosTime;
  entry.dosDate = central.dosDate;
  return entry;
}

Error ReadFailure(const JarEntry& entry, const std::string& why) {
  return Error{"Cannot read entry " + Quoted(entry.name) + " of the jar: " + why + ".", ""};
}

// Inflates no further than one byte past the recorded size, which shows a size that lies.
Result<std::vector<uint8_t>> Inflate(const JarEntry& entry, std::span<const uint8_t> data) {
  // The spare byte catches an entry that inflates past its size. With size 100, a stream giving
  // 101 bytes is refused and one ending at 90 ends too soon; Z_BUF_ERROR with exactly 100 bytes
  // out means the input ran out before the stream ended.
  std::vector<uint8_t> out(entry.size + 1);
  z_stream stream{};
  // Negative window bits select raw deflate, since zip entries carry no zlib header.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return ReadFailure(entry, "out of memory");
  stream.next_in = const_cast<Bytef*>(data.data());  // zlib's interface lacks const; it only reads
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const std::string why = stream.msg ? stream.msg : "its compressed data is damaged";
  const uint64_t inflated = stream.total_out;
  inflateEnd(&stream);
  if (inflated > entry.size) return ReadFailure(entry, "it inflates past its recorded size");
  if (status == Z_STREAM_END || status == Z_BUF_ERROR) {
    if (inflated < entry.size) return ReadFailure(entry, "it ends before its recorded size");
    if (status == Z_BUF_ERROR) return ReadFailure(entry, "its compressed data ends too soon");
  } else {
    return ReadFailure(entry, why);
  }
  // Drops the spare byte, which holds nothing once the checks pass.
  out.resize(entry.size);
  return out;
}

}  // namespace

// entries, dataOffsets and byName's values all follow the central directory's order. Names are
// unique after CheckEntries, so byName holds one index per entry.
struct Jar::Archive {
  std::vector<uint8_t> bytes;
  std::vector<JarEntry> entries;
  std::vector<std::size_t> dataOffsets;  // where each entry's data starts, as its local header says
  std::unordered_map<std::string, std::size_t> byName;
};

Jar::Jar(std::unique_ptr<Archive> archive) : archive(std::move(archive)) {}
Jar::Jar(Jar&&) noexcept = default;
Jar& Jar::operator=(Jar&&) noexcept = default;
Jar::~Jar() = default;

Result<Jar> Jar::Open(std::vector<uint8_t> bytes) {
  auto archive = std::make_unique<Archive>();
  archive->bytes = std::move(bytes);
  Result<std::vector<CentralEntry>> central = ReadCentralDirectory(archive->bytes);
  // libzip's own consistency check (ZIP_CHECKCONS) refuses the local headers that zip writes when
  // it streams; the reading of the central directory checks the local headers instead.
  if (!central) return central.error();
  if (std::optional<Error> refusal = CheckEntries(*central)) return *refusal;

  ZipError error;
  // libzip does not free this buffer (freep 0): it is archive->bytes, which stays in place because
  // the Archive moves as a pointer.
  ZipSource source(zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, error.get()));
  if (!source) return OpenFailure(error);
  // libzip's archive is discarded inside LibzipAgrees; only the entries read here are kept.
  if (Status same = LibzipAgrees(std::move(source), *central); !same) return same.error();
  for (std::size_t i = 0; i < central->size(); ++i) {
    // The local header tells where the entry's data begins, past the header's own name and extra
    // field.
    const std::optional<LocalHeader> local = ReadLocalHeader(archive->bytes, (*central)[i]);
    if (!local) return NotWhereListed((*central)[i]);
    archive->entries.push_back(ToJarEntry((*central)[i]));
    archive->dataOffsets.push_back(local->dataOffset);
    archive->byName.emplace(archive->entries.back().name, i);
  }
  return Jar(std::move(archive));
}

const std::vector<JarEntry>& Jar::entries() const { return archive->entries; }

std::optional<std::size_t> Jar::find(std::string_view name) const {
  const auto found = archive->byName.find(std::string(name));
  if (found == archive->byName.end()) return std::nullopt;
  return found->second;
}

std::span<const uint8_t> Jar::bytes() const { return archive->bytes; }

// Straight from the bytes with zlib, touching nothing shared, so that threads may read at once.
// The data's bounds were checked against the archive when it was opened.
Result<std::vector<uint8_t>> Jar::read(std::size_t index) const {
  if (index >= archive->entries.size()) return Error{"Cannot read an entry that the jar does not have.", ""};
  const JarEntry& entry = archive->entries[index];
  const std::span<const uint8_t> data =
      std::span<const uint8_t>(archive->bytes).subspan(archive->dataOffsets[index], entry.compressedSize);
  Result<std::vector<uint8_t>> out =
      entry.stored ? Result<std::vector<uint8_t>>(std::vector<uint8_t>(data.begin(), data.end())) : Inflate(entry, data);
  if (!out) return out;
  uLong crc = crc32(0, nullptr, 0);
  // Open caps each entry at 64 MiB, so for an opened jar this loop takes one pass; an empty entry
  // skips it and keeps the CRC of nothing.
  for (std::size_t done = 0; done < out->size();) {  // crc32 takes at most 4 GiB at a time
    const auto part = static_cast<uInt>(std::min<std::size_t>(out->size() - done, uInt{1} << 30));
    crc = crc32(crc, out->data() + done, part);
    done += part;
  }
  // Stored and inflated entries alike must match the recorded CRC.
  if (crc != entry.crc) return ReadFailure(entry, "its CRC does not match");
  return out;
}

// Checks the central directory read back through OutputArchive as Open does. libzip then opens a
// duplicate of the save's descriptor and must list the same entries.
Status CheckWrittenJar(SaveOutput& out) {
  OutputArchive bytes(out);
  Result<std::vector<CentralEntry>> central = ReadCentralDirectory(bytes);
  if (!central) return central.error();
  if (std::optional<Error> refusal = CheckEntries(*central)) return *refusal;

  // libzip closes what it reads from; the save keeps its own descriptor.
  const int copy = out.descriptor() < 0 ? -1 : ::dup(out.descriptor());
  FILE* file = copy < 0 ? nullptr : ::fdopen(copy, "rb");
  if (file == nullptr) {
    const int code = errno;
    // fdopen failed, so no FILE owns the duplicate yet and it is closed here.
    if (copy >= 0) ::close(copy);
    return Error{"The written jar cannot be read back.", std::strerror(code), code};
  }
  ZipError error;
  ZipSource source(zip_source_filep_create(file, 0, -1, error.get()));
  if (!source) {
    std::fclose(file);
    return OpenFailure(error);
  }
  return LibzipAgrees(std::move(source), *central);
}
