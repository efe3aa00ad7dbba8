#include "resource/entry_content.h"

#include <algorithm>
#include <string_view>

namespace {
struct Magic {
  std::size_t at;
  std::string_view bytes;
  EntryContent content;
};

using namespace std::string_view_literals;

// Signatures long enough that text never starts with them by chance.
constexpr Magic kMagics[] = {
    {0, "\x89PNG\r\n\x1a\n"sv, EntryContent::Image},
    {0, "GIF87a"sv, EntryContent::Image},
    {0, "GIF89a"sv, EntryContent::Image},
    {0, "\xff\xd8\xff"sv, EntryContent::Image},
    {0, "MThd"sv, EntryContent::Sound},
    {0, "#!AMR"sv, EntryContent::Sound},
    {0, "ID3"sv, EntryContent::Sound},
    {0, "OggS"sv, EntryContent::Sound},
    {0, "MMMD"sv, EntryContent::Sound},
    {0, "fLaC"sv, EntryContent::Sound},
    {4, "ftyp"sv, EntryContent::Sound},
    {0, "OTTO"sv, EntryContent::Font},
    {0, "ttcf"sv, EntryContent::Font},
    {0, "wOFF"sv, EntryContent::Font},
    {0, "wOF2"sv, EntryContent::Font},
};

bool HasAt(std::span<const uint8_t> bytes, std::size_t at, std::string_view magic) {
  return bytes.size() >= at + magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// RIFF holds WAV sound and AVI alike; only the form after the size tells.
bool IsRiffSound(std::span<const uint8_t> bytes) {
  return HasAt(bytes, 0, "RIFF") && (HasAt(bytes, 8, "WAVE") || HasAt(bytes, 8, "RMID"));
}

// A BMP's header gives its own size and where its pixels start; both must fit the file.
bool IsBmp(std::span<const uint8_t> bytes) {
  if (bytes.size() < 26 || !HasAt(bytes, 0, "BM")) return false;
  const auto u32 = [&](std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24;
  };
  return u32(2) == bytes.size() && u32(10) < bytes.size() && u32(14) >= 12;
}

// A TrueType font starts with a version a record file could start with too; its table directory,
// of four-letter tags, tells them apart.
bool IsTrueType(std::span<const uint8_t> bytes) {
  if (!HasAt(bytes, 0, std::string_view("\x00\x01\x00\x00", 4)) || bytes.size() < 16) return false;
  const std::size_t tables = std::size_t{bytes[4]} << 8 | bytes[5];
  return tables > 0 && 12 + 16 * tables <= bytes.size() &&
         std::all_of(bytes.begin() + 12, bytes.begin() + 16, [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

// An MP3 frame or AAC ADTS header: a sync of eleven or twelve set bits and a valid layer.
bool IsMpegAudio(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x06) != 0 &&
         (bytes[2] & 0xF0) != 0xF0;
}
}  // namespace

EntryContent ContentOf(std::span<const uint8_t> bytes) {
  for (const Magic& magic : kMagics) {
    if (HasAt(bytes, magic.at, magic.bytes)) return magic.content;
  }
  if (IsRiffSound(bytes) || IsMpegAudio(bytes)) return EntryContent::Sound;
  if (IsBmp(bytes)) return EntryContent::Image;
  if (IsTrueType(bytes)) return EntryContent::Font;
  return EntryContent::Other;
}

std::string_view ContentName(EntryContent content) {
  switch (content) {
    case EntryContent::Image: return "image";
    case EntryContent::Sound: return "sound";
    case EntryContent::Font: return "font";
    case EntryContent::Other: break;
  }
  return "other";
}
