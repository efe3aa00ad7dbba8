#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What an entry of a game holds, told by its first bytes rather than by its name: games keep
// string tables under an image's extension, and images under names of their own.
enum class EntryContent : uint8_t {
  Image,  // PNG, GIF, JPEG, BMP, and the wireless bitmap some phones take
  Sound,  // MIDI, WAV, AMR, MP3, Ogg, SMAF, 3GP/MP4, AAC
  Font,   // TrueType or OpenType
  Other,  // possibly text: scanned for it
};

EntryContent ContentOf(std::span<const uint8_t> bytes);

// "image", "sound", "font" or "other", as listings name them.
std::string_view ContentName(EntryContent content);
