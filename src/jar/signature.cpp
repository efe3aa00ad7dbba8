/*
 * Recognises a jar signature's files and its manifest by name, folding ASCII case. It also cuts a
 * manifest down to its main section, which ends at the first blank line; the line end there may be
 * CR LF, LF or CR.
 */
#include "jar/signature.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::string_view kMetaInf = "META-INF/";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// The length of the line end at `at` (CR LF, LF or CR), 0 when there is none.
std::size_t LineEndAt(std::span<const uint8_t> text, std::size_t at) {
  // Callers pass `at` below the size; a CR at the very end counts as a line end alone.
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

}  // namespace

bool IsSignatureFile(std::string_view name) {
  // The file must sit directly in META-INF/ with a name after the folder: "META-INF/" alone or
  // "META-INF/x/A.SF" is not a signature file.
  if (name.size() <= kMetaInf.size() || !EqualsIgnoringCase(name.substr(0, kMetaInf.size()), kMetaInf)) return false;
  const std::string_view file = name.substr(kMetaInf.size());
  if (file.find('/') != std::string_view::npos) return false;
  constexpr std::array<std::string_view, 4> kExtensions = {".SF", ".RSA", ".DSA", ".EC"};
  return std::any_of(kExtensions.begin(), kExtensions.end(),
                     [&](std::string_view extension) { return EndsWithIgnoringCase(file, extension); });
}

bool IsManifest(std::string_view name) { return EqualsIgnoringCase(name, "META-INF/MANIFEST.MF"); }

std::span<const uint8_t> ManifestMainSection(std::span<const uint8_t> manifest) {
  bool atLineStart = true;
  for (std::size_t at = 0; at < manifest.size();) {
    const std::size_t end = LineEndAt(manifest, at);
    if (end == 0) {
      atLineStart = false;
      ++at;
      continue;
    }
    at += end;
    // A blank line is a line end met at a line start. For "A: b\r\n\r\nName: x", the first end
    // moves `at` to 6; the second is met at a line start, so the first 8 bytes are returned.
    if (atLineStart) return manifest.first(at);
    atLineStart = true;
  }
  // With no blank line, the whole manifest is main section; an empty manifest comes back empty.
  return manifest;
}
