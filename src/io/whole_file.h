#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

// The most a class file read whole may hold. The format itself bounds nothing a machine could
// hold: the constant pool alone may reach 65,534 entries of 3 + 65,535 bytes (4 GiB), and every
// attribute has a four-byte length, so fields, methods and the class may each carry 65,535 of
// 4 GiB. A class from a jar may inflate to at most 64 MiB; a loose class gets the same.
inline constexpr uint64_t kMaxClassFileSize = uint64_t{64} << 20;
// A side file holds the translations of one class's literals, at most a few times the class.
inline constexpr uint64_t kMaxSideFileSize = uint64_t{256} << 20;

// The bytes of the regular file at `path`, read whole. Anything else is refused at once, without
// waiting: a named pipe, a device, a folder (code EISDIR). So is a file of more than `limit`
// bytes, by its size before anything is read (or as soon as a file that grows while it is read
// passes it), with code 0 and a detail that names the limit. A missing file has the code ENOENT,
// so a caller can tell it from one that cannot be read; a file within the limit but too large for
// the memory there is has ENOMEM. The message is "Unable to read <path>".
Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t limit);
