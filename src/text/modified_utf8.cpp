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
  // Never more units than bytes: written in place, then cut to length, as a class of tens of
  // thousands of literals decodes them all when it opens.
  units.resize(bytes.size());
  char16_t* out = units.data();
  std::size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      *out++ = static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    const std::size_t length = (lead & 0x20) ? 3 : 2;
    if (bytes.size() - i < length) return false;
    const uint8_t second = bytes[i + 1];
    if (!IsContinuation(second)) return false;
    if (length == 2) {
      *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (second & 0x3F));
    } else {
      const uint8_t third = bytes[i + 2];
      if (!IsContinuation(third)) return false;
      *out++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
    }
    i += length;
  }
  units.resize(static_cast<std::size_t>(out - units.data()));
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
  std::string out(units.size() * 3, '\0');  // three bytes at most for a unit; cut to length after
  char* at = out.data();
  const auto put = [&at](unsigned value) { *at++ = static_cast<char>(value); };
  for (const char16_t unit : units) {
    if (unit != 0 && unit < 0x80) {
      put(unit);
    } else if (unit < 0x800) {  // U+0000 too, in two bytes
      put(0xC0 | (unit >> 6));
      put(0x80 | (unit & 0x3F));
    } else {
      put(0xE0 | (unit >> 12));
      put(0x80 | ((unit >> 6) & 0x3F));
      put(0x80 | (unit & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}
