#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A jar signature's own files: META-INF/*.SF, *.RSA, *.DSA and *.EC, in any case.
bool IsSignatureFile(std::string_view name);
bool IsManifest(std::string_view name);

// The manifest's main section with the blank line that closes it, byte for byte; the whole
// manifest when it has no per-entry sections.
std::span<const uint8_t> ManifestMainSection(std::span<const uint8_t> manifest);
