#include "text/modified_utf8.h"

#include <algorithm>

#include "text/utf8.h"

namespace {
bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::optional<std::u16string> DecodeModifiedUtf8(std::span<const uint8_t> bytes) {
  std::u16string units;
  if (!DecodeModifiedUtf8(bytes, units)) return std::nullopt;
  return units;
}

bool DecodeModifiedUtf8(std::span<const uint8_t> bytes, std::u16string& units) {
  bytes = bytes.first(static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
  units.clear();
  units.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      units += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    const std::size_t length = (lead & 0x20) ? 3 : 2;
    if (bytes.size() - i < length) return false;
    const uint8_t second = bytes[i + 1];
    if (!IsContinuation(second)) return false;
    if (length == 2) {
      units += static_cast<char16_t>(((lead & 0x1F) << 6) | (second & 0x3F));
    } else {
      const uint8_t third = bytes[i + 2];
      if (!IsContinuation(third)) return false;
      units += static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
    }
    i += length;
  }
  return true;
}

std::optional<std::string> ModifiedUtf8ToUtf8(std::span<const uint8_t> bytes) {
  bytes = bytes.first(static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
  // Names and descriptors are nearly always ASCII, which both encodings write alike.
  if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte < 0x80; })) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::optional<std::u16string> units = DecodeModifiedUtf8(bytes);
  if (!units) return std::nullopt;
  return Utf16ToUtf8(*units);
}

std::string EncodeModifiedUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (const char16_t unit : units) {
    if (unit == 0) {
      out += "\xC0\x80";
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}
