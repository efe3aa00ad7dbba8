#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The UTF-8 of class-file Utf8 entries, read leniently as old toolchains wrote it.

// Decodes up to the first zero byte: a byte below 0x80 is one unit; a lead byte with bit 0x20 set
// starts a three-byte sequence, any other a two-byte one; continuation bytes must be 10xxxxxx.
// Overlong forms are accepted. Yields nothing when a sequence is malformed or cut off.
std::optional<std::u16string> DecodeModifiedUtf8(std::span<const uint8_t> bytes);
// The same into `units`, whose storage is reused; false when the bytes do not decode.
bool DecodeModifiedUtf8(std::span<const uint8_t> bytes, std::u16string& units);
// The same text as standard UTF-8, as Utf16ToUtf8 would give it from the units.
std::optional<std::string> ModifiedUtf8ToUtf8(std::span<const uint8_t> bytes);

// Encodes each unit on its own in one to three bytes; U+0000 becomes C0 80, as no zero byte may
// stand inside a Utf8 entry. Surrogate halves become three bytes each.
std::string EncodeModifiedUtf8(std::u16string_view units);
